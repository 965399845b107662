#pragma once

#include "device/controls.h"
#include "tools/assetgen/raster.h"

#include <filesystem>
#include <map>

namespace chompalot::assetgen {

struct DevicePictures {
    Image photo;        // the photograph with its buttons pressed
    Image brightPhoto;  // the same with every button up, the overlays' source
    std::map<ControlId, Bitmap> oneBit;
};

// Pictures of the screen for checking the art by eye, not assets: the
// power-on display (every segment lit), a moment of a game and the parts
// that moment leaves dark, each of the whole device and enlarged on the screen.
void writePreviews(const std::filesystem::path& folder, const DevicePictures& pictures);

} // namespace chompalot::assetgen
