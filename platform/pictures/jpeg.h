#pragma once

#include "platform/pictures/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace chompalot {

// The largest side a stored photograph may have; larger ones are refused
// before any pixel memory is taken.
inline constexpr int kMaxJpegSide = 4096;

// Decodes a JFIF photograph to 8-bit RGB. A stream that libjpeg cannot read,
// or reads only with a warning (a truncated file is one: the library makes up
// the missing rest), counts as damaged and gives nullopt and, when `why` is
// given, libjpeg's own message.
std::optional<RgbImage> decode_jpeg(std::span<const uint8_t> data, std::string* why = nullptr);
// The same, decoded straight into 32-bit pixels.
std::optional<Rgb32Image> decode_jpeg_rgb32(std::span<const uint8_t> data, std::string* why = nullptr);

} // namespace chompalot
