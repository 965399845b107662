#pragma once

#include "platform/pictures/image.h"

#include <cstdint>
#include <functional>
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

// A row of 32-bit pixels, handed on with its number; valid during the call only.
using Rgb32RowSink = std::function<void(int y, std::span<const uint32_t> pixels)>;

// Decodes the rows [first, end) of a width × height photograph into 32-bit
// pixels, each the same as in the whole decode, handing them to `sink` top to
// bottom, with one row's memory: the rows below `end` are never decoded.
// False, with no row handed on, for a stream of another size, and false for
// one damaged in the rows decoded (some may have been handed on by then).
bool decode_jpeg_rgb32_rows(std::span<const uint8_t> data, int width, int height, int first, int end,
                            const Rgb32RowSink& sink);

} // namespace chompalot
