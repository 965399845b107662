#pragma once

#include "tools/assetgen/raster.h"

namespace chompalot::assetgen {

// Seven-segment digits, each segment apart from its neighbours by at least
// one clear pixel, as an LCD draws them.
Bitmap largeDigit(int digit); // 12 x 17
Bitmap smallDigit(int digit); // 8 x 14

} // namespace chompalot::assetgen
