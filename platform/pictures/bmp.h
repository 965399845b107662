#pragma once

#include "platform/pictures/image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace chompalot {

// The largest side a stored 1-bit picture may have; anything beyond is taken
// as damage rather than allocated.
inline constexpr int kMaxBmpSide = 4096;

// Reads an uncompressed 1-bit device-independent bitmap: a 14-byte file
// header, a 40-byte information header, a two-entry colour table, rows
// bottom-up (positive height) or top-down (negative height), each padded to
// four bytes. A pixel is ink when its colour table entry is black (000000),
// whatever the other entry holds. Anything else gives nullopt and, when `why`
// is given, a short reason.
std::optional<OneBitPicture> read_bmp(std::span<const uint8_t> data, std::string* why = nullptr);

} // namespace chompalot
