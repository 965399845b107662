#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace chompalot {

// Baseline JFIF of 8-bit RGB pixels, rows top first, encoded by libjpeg with
// its defaults: YCbCr with both chroma components halved in each direction.
std::vector<uint8_t> encodeJpeg(int width, int height, std::span<const uint8_t> rgb, int quality);

} // namespace chompalot
