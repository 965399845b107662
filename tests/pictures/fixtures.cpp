/*
 * Builds the bitmaps, JPEG streams, outline streams and one-bit pictures that the picture tests
 * feed to the decoders. Bitmaps and outlines start as a zeroed buffer of their full size, and the
 * header fields are then written into it little-endian, so a field left unwritten reads as zero. A
 * caller can damage the finished bytes, or ask for outline header fields that disagree with the
 * rectangles.
 */
#include "fixtures.h"

#include "tools/jpeg_writer.h"

namespace chompalot::test {

// The buffer is never grown: at() throws if either byte lies past its end.
void putU16(Bytes& bytes, size_t offset, uint16_t value)
{
    bytes.at(offset) = static_cast<uint8_t>(value);
    bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void putU32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

Bytes makeBmp(const std::vector<std::string>& rows, bool topDown, std::array<uint32_t, 2> palette)
{
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // Rows are padded to whole 4-byte words: a width of 7 takes 4 bytes, a width of 33 takes 8.
    const size_t stride = ((width + 31) / 32) * 4;
    const size_t pixelOffset = 14 + 40 + 8;
    Bytes b(pixelOffset + stride * height, 0);

    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, static_cast<uint32_t>(b.size()));
    putU32(b, bmp::kPixelOffset, static_cast<uint32_t>(pixelOffset));
    putU32(b, bmp::kInfoSize, 40);
    putU32(b, bmp::kWidth, static_cast<uint32_t>(width));
    // A negative height marks rows stored top first; the cast keeps its two's complement bits.
    putU32(b, bmp::kHeight, static_cast<uint32_t>(topDown ? -height : height));
    putU16(b, bmp::kPlanes, 1);
    putU16(b, bmp::kBitCount, 1);
    putU32(b, 34, static_cast<uint32_t>(stride * height));
    putU32(b, 38, 2835);
    putU32(b, 42, 2835);
    // Each entry is stored blue, green, red; its fourth byte stays zero.
    for (int i = 0; i < 2; ++i) {
        b[bmp::kPalette + 4 * i] = static_cast<uint8_t>(palette[i]);
        b[bmp::kPalette + 4 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
        b[bmp::kPalette + 4 * i + 2] = static_cast<uint8_t>(palette[i] >> 16);
    }
    for (int y = 0; y < height; ++y) {
        const size_t stored = topDown ? y : height - 1 - y;
        // The leftmost pixel is the top bit of its byte, so x = 9 sets 0x40 in the row's second
        // byte. The width comes from the first row, so no later row may be shorter.
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '.')
                b[pixelOffset + stored * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return b;
}

OneBitPicture makeOneBit(const std::vector<std::string>& rows)
{
    OneBitPicture p;
    p.height = static_cast<int>(rows.size());
    p.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row)
            p.ink.push_back(c == '#' ? 1 : 0);
    return p;
}

OneBitPicture solidOneBit(int width, int height, bool ink)
{
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, ink ? 1 : 0)};
}

Bytes encodeJpeg(const RgbImage& image, int quality)
{
    // Unqualified, the name would find this wrapper instead of the writer.
    return chompalot::encodeJpeg(image.width, image.height, image.pixels, quality);
}

Bytes makeOutline(const std::vector<OutlineRect>& rects, OutlineRect bounds, OutlineFields fields)
{
    const auto n = static_cast<int64_t>(rects.size());
    // Only a negative field is replaced by the true value, so a test can ask for an explicit 0.
    const int64_t count = fields.count < 0 ? n : fields.count;
    const int64_t rectBytes = fields.rectBytes < 0 ? 16 * n : fields.rectBytes;
    // The size follows the rectangles really given, so a false field changes the header but not
    // the stream's length.
    const size_t regionSize = 32 + 16 * rects.size();
    const int64_t byteCount = fields.byteCount < 0 ? static_cast<int64_t>(regionSize) : fields.byteCount;

    Bytes b(4 + regionSize, 0);
    putU32(b, 0, static_cast<uint32_t>(byteCount));
    putU32(b, 4, fields.headerSize);
    putU32(b, 8, fields.type);
    putU32(b, 12, static_cast<uint32_t>(count));
    putU32(b, 16, static_cast<uint32_t>(rectBytes));
    auto putRect = [&b](size_t at, const OutlineRect& r) {
        putU32(b, at, static_cast<uint32_t>(r.left));
        putU32(b, at + 4, static_cast<uint32_t>(r.top));
        putU32(b, at + 8, static_cast<uint32_t>(r.right));
        putU32(b, at + 12, static_cast<uint32_t>(r.bottom));
    };
    putRect(20, bounds);
    for (size_t i = 0; i < rects.size(); ++i)
        putRect(36 + 16 * i, rects[i]);
    return b;
}

} // namespace chompalot::test
