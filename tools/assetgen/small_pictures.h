#pragma once

#include "tools/assetgen/outline_drawing.h"
#include "tools/assetgen/raster.h"

#include <cstdint>
#include <vector>

namespace chompalot::assetgen {

// The device photograph (drawn at zoom) reduced to fit width x height
// device pixels on black, its aspect kept: the launcher's little picture of
// the device.
Image smallPhoto(const Image& photo, const DeviceOutline& outline, Zoom zoom, int width, int height);

// A landscape at dusk for the About box, width x height device pixels drawn
// at zoom.
Image aboutPicture(int width, int height, Zoom zoom = {});

} // namespace chompalot::assetgen
