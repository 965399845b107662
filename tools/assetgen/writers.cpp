/*
 * Turns pictures, sound samples and a window outline into the bytes of their file formats, checks
 * that a JPEG stream is of the expected kind, and writes bytes to disk. The encoders build their
 * result in memory by appending to a vector through the small put helpers, so the order of the
 * calls is the layout of the file. Sizes that stand ahead of their data are therefore worked out
 * before the data is appended. BMP, WAV and region data use the little-endian helpers, PNG the
 * big-endian one.
 */
#include "tools/assetgen/writers.h"

#include "tools/assetgen/art_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include <zlib.h>

namespace chompalot::assetgen {

namespace {

// Low byte first; bits above the lowest 16 are dropped.
void putU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x12345678 becomes 78 56 34 12.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putU32BigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The array of five admits only four-character literals; their closing zero is not written.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// The length counts the data alone, but the checksum covers the type as well, hence the remembered
// typeStart.
void putPngChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data)
{
    putU32BigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeStart = out.size();
    putTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    const std::span<const uint8_t> typeAndData = std::span(out).subspan(typeStart);
    // The checksum is computed before the call appends to out; appending may move the buffer that
    // typeAndData points into.
    putU32BigEndian(out, static_cast<uint32_t>(::crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size()))));
}

// The file header and the info header's common fields of an uncompressed
// or bit-field BMP of `bitsPerPixel` whose headers (and colour table) take
// `headersSize` bytes and whose info header `infoSize`; rows bottom-up.
void putBmpHeaders(std::vector<uint8_t>& out, uint32_t headersSize, uint32_t infoSize, int width, int height,
                   uint16_t bitsPerPixel, uint32_t compression, uint32_t imageSize, uint32_t coloursUsed)
{
    out.push_back('B');
    out.push_back('M');
    putU32(out, headersSize + imageSize);
    putU32(out, 0);
    // Where the pixel rows start, counted from the beginning of the file.
    putU32(out, headersSize);

    // The fields from here on fill 40 bytes. With a larger infoSize the caller must append the
    // rest before the pixels.
    putU32(out, infoSize);
    putU32(out, static_cast<uint32_t>(width));
    putU32(out, static_cast<uint32_t>(height)); // positive: rows bottom-up
    putU16(out, 1);                             // planes
    putU16(out, bitsPerPixel);
    putU32(out, compression);
    putU32(out, imageSize);
    putU32(out, 0); // pixels per metre, horizontally and vertically
    putU32(out, 0);
    putU32(out, coloursUsed);
    putU32(out, 0); // colours important: all
}

} // namespace

std::vector<uint8_t> encodeBmp(const Bitmap& picture)
{
    constexpr uint32_t kHeadersSize = 14 + 40 + 2 * 4;
    const int w = picture.width(), h = picture.height();
    // Rows are padded to whole 32-bit words: a width of 32 takes 4 bytes, 33 takes 8.
    const uint32_t stride = (static_cast<uint32_t>(w) + 31) / 32 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(h);

    std::vector<uint8_t> out;
    putBmpHeaders(out, kHeadersSize, 40, w, h, 1, 0, imageSize, 2); // 1 bit, no compression, 2 colours

    putU32(out, 0x00000000); // entry 0: black, the ink
    putU32(out, 0x00FFFFFF); // entry 1: white

    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        // Paper sets a bit and ink leaves it 0, matching the colour table. The leftmost pixel is
        // the highest bit, so x = 10 is 0x20 in byte 1. Padding bits stay 0.
        for (int x = 0; x < w; ++x)
            if (!picture.ink(x, y))
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// rgba must hold width * height * 4 bytes, top row first. Rows need no padding, as a pixel is
// already four bytes.
std::vector<uint8_t> encodeBmp32(int width, int height, std::span<const uint8_t> rgba)
{
    constexpr uint32_t kInfoSize = 108;
    constexpr uint32_t kHeadersSize = 14 + kInfoSize;
    const uint32_t imageSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;

    std::vector<uint8_t> out;
    putBmpHeaders(out, kHeadersSize, kInfoSize, width, height, 32, 3, imageSize, 0); // bit fields, no colour table
    putU32(out, 0x00FF0000); // red, green, blue and alpha of each little-endian word
    putU32(out, 0x0000FF00);
    putU32(out, 0x000000FF);
    putU32(out, 0xFF000000);
    putU32(out, 0x73524742); // 'sRGB': no end points or gamma of its own
    // These 48 bytes complete the header: 40 common, 16 of masks, 4 for the colour space and 48
    // here make 108.
    for (int i = 0; i < 12; ++i)
        putU32(out, 0);

    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Reorders RGBA to blue, green, red, alpha: 11 22 33 44 is stored as 33 22 11 44,
            // which reads as the word 0x44112233 and fits the masks above.
            for (int channel : {2, 1, 0, 3})
                out.push_back(p[channel]);
        }
    return out;
}

void checkJpegKind(std::span<const uint8_t> jpeg, int width, int height, std::string_view name)
{
    const std::string what(name);
    // The size test comes first because the checks up to the loop read fixed positions.
    require(jpeg.size() > 20 && jpeg[0] == 0xFF && jpeg[1] == 0xD8, what + " is not a JPEG stream");
    // Five bytes are compared, so the zero that ends the identifier must be there too.
    require(jpeg[2] == 0xFF && jpeg[3] == 0xE0 && std::equal(jpeg.begin() + 6, jpeg.begin() + 11, "JFIF"),
            what + " has no JFIF header");
    // Walks the segments from just after the start marker. The frame header comes before the
    // compressed scan data, so the walk can return without having to step through that.
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        require(jpeg[at] == 0xFF, what + ": marker expected");
        const uint8_t marker = jpeg[at + 1];
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        require(marker != 0xC2 && marker != 0xC1, what + " is not baseline");
        if (marker == 0xC0) {
            const auto f = jpeg.subspan(at + 4, length - 2);
            require(f[0] == 8, what + " does not have 8-bit samples");
            // The frame header stores height before width, both high byte first.
            require((f[1] << 8 | f[2]) == height && (f[3] << 8 | f[4]) == width, what + " has the wrong size");
            // Each component takes three bytes from f[6] on, the middle one holding its sampling
            // factors. 0x22 for the first against 0x11 for the others means half the chroma
            // resolution each way.
            require(f[5] == 3 && f[7] == 0x22 && f[10] == 0x11 && f[13] == 0x11,
                    what + " is not three components with chroma halved both ways");
            return;
        }
        // The length includes its own two bytes but not the marker's: a length of 16 at position 2
        // leads to 20.
        at += 2 + length;
    }
    fail(what + " has no baseline frame header");
}

std::vector<uint8_t> encodeWav(std::span<const uint8_t> samples, int sampleRate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    const uint32_t pad = dataSize % 2; // chunks are word aligned
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // Counts what follows this field, pad included: 5 samples give 4 + 24 + 14 = 42 in a file of
    // 50 bytes.
    putU32(out, 4 + (8 + 16) + (8 + dataSize + pad));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, static_cast<uint32_t>(sampleRate));
    putU32(out, static_cast<uint32_t>(sampleRate)); // bytes per second
    putU16(out, 1);                                 // bytes per frame
    putU16(out, 8);                                 // bits per sample
    putTag(out, "data");
    // The pad byte is left out here, so a reader does not play it.
    putU32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    // 0x80 is the midpoint of unsigned 8-bit samples, that is silence.
    if (pad)
        out.push_back(0x80);
    return out;
}

std::vector<uint8_t> encodePng(int width, int height, int channels, std::span<const uint8_t> pixels)
{
    require(channels == 3 || channels == 4, "PNG pictures are RGB or RGBA");
    // The row copies below rely on this exact size.
    require(pixels.size() == static_cast<size_t>(width) * height * channels, "PNG pixel data has the wrong size");

    std::vector<uint8_t> scanlines;
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        // Each row carries its own filter byte, so a 2 x 2 RGB picture gives 2 * (1 + 6) = 14
        // bytes to compress.
        scanlines.push_back(0); // filter: none
        scanlines.insert(scanlines.end(), pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride);
    }

    // Goes in as the buffer's capacity, the worst case, and comes back from compress2 as the
    // length used, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    std::vector<uint8_t> zlib(size);
    require(compress2(zlib.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()), Z_BEST_COMPRESSION) == Z_OK,
            "zlib could not compress a PNG picture");
    zlib.resize(size);

    std::vector<uint8_t> header;
    putU32BigEndian(header, static_cast<uint32_t>(width));
    putU32BigEndian(header, static_cast<uint32_t>(height));
    header.push_back(8);                      // bits per channel
    header.push_back(channels == 4 ? 6 : 2); // RGBA or RGB
    header.push_back(0);                      // deflate
    header.push_back(0);                      // adaptive filtering
    header.push_back(0);                      // not interlaced

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putPngChunk(out, "IHDR", header);
    putPngChunk(out, "IDAT", zlib);
    putPngChunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> encodeRegion(const DeviceOutline& outline)
{
    constexpr uint32_t kHeaderSize = 32;
    constexpr uint32_t kRectangleList = 1;
    const std::vector<RegionRect> rects = outline.rectangles();
    const uint32_t rectBytes = static_cast<uint32_t>(rects.size()) * 16;
    const RegionRect b = outline.bounds();

    std::vector<uint8_t> out;
    // Does not count itself: two rectangles give 32 + 32 = 64, and 68 bytes in all.
    putU32(out, kHeaderSize + rectBytes);
    putU32(out, kHeaderSize);
    putU32(out, kRectangleList);
    putU32(out, static_cast<uint32_t>(rects.size()));
    putU32(out, rectBytes);
    // The bounds close the header: four words and these four coordinates make its 32 bytes.
    for (int32_t v : {b.left, b.top, b.right, b.bottom})
        putU32(out, static_cast<uint32_t>(v));
    for (const RegionRect& r : rects)
        for (int32_t v : {r.left, r.top, r.right, r.bottom})
            putU32(out, static_cast<uint32_t>(v));
    return out;
}

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    // Opening a stream does not create directories, so this must come first.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps bytes that look like line ends from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since the stream then stays in its failed state.
    require(file.good(), "cannot write " + path.string());
}

} // namespace chompalot::assetgen
