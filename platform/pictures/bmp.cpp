/*
 * Checks a 1-bit bitmap's headers, sizes and offsets in full before allocating, then unpacks it to
 * one byte a pixel, top row first. Each refusal goes through one helper that records the reason if
 * the caller asked for it. The colour table, not the bit value, decides what is ink.
 */
#include "platform/pictures/bmp.h"

#include "platform/pictures/bytes.h"

namespace chompalot {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// The table starts at 14 + 40 = 54 and its two four-byte entries end at 62.
constexpr size_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr size_t kPaletteEntries = 2;
constexpr size_t kHeadersEnd = kPaletteOffset + 4 * kPaletteEntries;

std::optional<OneBitPicture> fail(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

std::optional<OneBitPicture> read_bmp(std::span<const uint8_t> data, std::string* why)
{
    // Covers all the fixed-offset reads below, which stay under byte 62.
    if (data.size() < kHeadersEnd)
        return fail(why, "truncated header");
    if (data[0] != 'B' || data[1] != 'M')
        return fail(why, "not a bitmap");
    const uint32_t pixelOffset = bytes::u32(data, 10);
    if (bytes::u32(data, 14) != kInfoHeaderSize)
        return fail(why, "unsupported information header");

    const int32_t width = bytes::i32(data, 18);
    const int32_t storedHeight = bytes::i32(data, 22);
    const uint16_t planes = bytes::u16(data, 26);
    const uint16_t bitCount = bytes::u16(data, 28);
    const uint32_t compression = bytes::u32(data, 30);
    const uint32_t coloursUsed = bytes::u32(data, 46);

    if (planes != 1)
        return fail(why, "plane count is not 1");
    if (bitCount != 1)
        return fail(why, "not one bit per pixel");
    if (compression != 0)
        return fail(why, "compressed");
    // 0 stands for the full table of a 1-bit picture, which is two entries.
    if (coloursUsed != 0 && coloursUsed != kPaletteEntries)
        return fail(why, "colour table is not two entries");

    // Widen before negating: a height of INT32_MIN has no positive counterpart.
    const int64_t height64 = storedHeight;
    const bool topDown = height64 < 0;
    const int64_t rows = topDown ? -height64 : height64;
    if (width <= 0 || rows == 0)
        return fail(why, "empty picture");
    if (width > kMaxBmpSide || rows > kMaxBmpSide)
        return fail(why, "picture too large");

    // Rows are padded to whole 32-bit words: a width of 32 takes 4 bytes, 33 takes 8.
    const uint64_t stride = ((static_cast<uint64_t>(width) + 31) / 32) * 4;
    if (pixelOffset < kHeadersEnd)
        return fail(why, "pixel data overlaps the headers");
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (pixelOffset > data.size() || stride * static_cast<uint64_t>(rows) > data.size() - pixelOffset)
        return fail(why, "truncated pixel data");

    // Either entry, both or neither may be black, so each is judged by itself.
    bool inkEntry[kPaletteEntries];
    for (size_t i = 0; i < kPaletteEntries; ++i) {
        const size_t at = kPaletteOffset + 4 * i; // blue, green, red, unused
        inkEntry[i] = data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 0;
    }

    OneBitPicture picture;
    picture.width = width;
    picture.height = static_cast<int>(rows);
    picture.ink.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int64_t y = 0; y < rows; ++y) {
        // In a bottom-up picture of 3 rows, output row 0 comes from stored row 2.
        const int64_t storedRow = topDown ? y : rows - 1 - y;
        const size_t rowStart = pixelOffset + static_cast<size_t>(storedRow * static_cast<int64_t>(stride));
        uint8_t* out = &picture.ink[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t byte = data[rowStart + static_cast<size_t>(x) / 8];
            // The leftmost pixel is the highest bit: x = 10 reads bit 5 of the row's byte 1.
            const int bit = (byte >> (7 - x % 8)) & 1;
            out[x] = inkEntry[bit] ? 1 : 0;
        }
    }
    return picture;
}

} // namespace chompalot
