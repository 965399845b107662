#pragma once

#include "tools/assetgen/outline.h"
#include "tools/assetgen/raster.h"

#include <cstdint>
#include <vector>

namespace chompalot::assetgen {

// The device photograph reduced to fit width x height on black, its aspect
// kept: the launcher's little picture of the device.
Image smallPhoto(const Image& photo, const DeviceOutline& outline, int width, int height);

// A landscape at dusk for the About box.
Image aboutPicture(int width, int height);

} // namespace chompalot::assetgen
