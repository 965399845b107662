#pragma once

#include "tools/assetgen/raster.h"

namespace chompalot::assetgen {

// The device's own colours, shared by its photograph and its icon so that
// the icon stays the same device when either is repainted.
inline constexpr Colour kBody{190, 30, 38};
inline constexpr Colour kCord{48, 46, 56};
inline constexpr Colour kPlate{40, 42, 48};
inline constexpr Colour kBezel{14, 14, 16};
inline constexpr Colour kGlass{194, 203, 182};

} // namespace chompalot::assetgen
