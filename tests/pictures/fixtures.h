#pragma once

#include "platform/pictures/image.h"
#include "platform/pictures/outline.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chompalot::test {

using Bytes = std::vector<uint8_t>;

void putU16(Bytes& bytes, size_t offset, uint16_t value);
void putU32(Bytes& bytes, size_t offset, uint32_t value);

// Offsets of the fields a test damages.
namespace bmp {
inline constexpr size_t kPixelOffset = 10;
inline constexpr size_t kInfoSize = 14;
inline constexpr size_t kWidth = 18;
inline constexpr size_t kHeight = 22;
inline constexpr size_t kPlanes = 26;
inline constexpr size_t kBitCount = 28;
inline constexpr size_t kCompression = 30;
inline constexpr size_t kColoursUsed = 46;
inline constexpr size_t kPalette = 54;
} // namespace bmp

// A 1-bit bitmap drawn as text, top row first: '#' is colour table entry 0,
// '.' entry 1. Rows go bottom-up unless `topDown`. Palette entries are
// 0xRRGGBB.
Bytes makeBmp(const std::vector<std::string>& rows, bool topDown = false,
              std::array<uint32_t, 2> palette = {0x000000, 0xFFFFFF});

// A 1-bit picture drawn as text, top row first: '#' is ink.
OneBitPicture makeOneBit(const std::vector<std::string>& rows);
OneBitPicture solidOneBit(int width, int height, bool ink);

// A baseline JFIF stream of the image, encoded by libjpeg.
Bytes encodeJpeg(const RgbImage& image, int quality = 95);

// The stored outline stream of the rectangles with the given header fields.
struct OutlineFields {
    uint32_t headerSize = 32;
    uint32_t type = 1;
    int64_t count = -1;     // -1: the number of rectangles
    int64_t rectBytes = -1; // -1: 16 × the number of rectangles
    int64_t byteCount = -1; // -1: the bytes that follow it
};
Bytes makeOutline(const std::vector<OutlineRect>& rects, OutlineRect bounds, OutlineFields fields = {});

} // namespace chompalot::test
