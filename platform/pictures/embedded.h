#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace chompalot {

// A file of assets/ built into the program: "Im_Base.jpg", "Im_Nota.bmp"
// (from assets/pictures/) or "outline.bin". Empty when the build had no such
// file.
std::span<const uint8_t> embedded_asset(std::string_view name);

} // namespace chompalot
