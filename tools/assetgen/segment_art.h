#pragma once

#include "device/controls.h"
#include "tools/assetgen/raster.h"

namespace chompalot::assetgen {

// The one-bit picture stored for a segment or glyph control, at the
// control's size. The art is laid out in window coordinates, so that the
// segments lit together make one picture on the screen.
Bitmap segmentPicture(ControlId id);

} // namespace chompalot::assetgen
