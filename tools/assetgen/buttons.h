#pragma once

#include "tools/assetgen/raster.h"

#include <functional>

namespace chompalot::assetgen {

// Light falls on the device from the upper left, in front of it.
Colour lit(Colour base, float nx, float ny, float nz, float gloss);

// Paints a moulded cap given by its signed distance function, in the
// device's pixels, over the device's rectangle left, top, width, height: its
// rim rolls off over bevel pixels; a raised cap catches the light on its
// upper rim, a pressed one is sunk into its well and shaded the other way round.
void paintCap(Image& picture, Zoom zoom, int left, int top, int width, int height,
              const std::function<float(float, float)>& distance, Colour base, float bevel, bool raised);

// The device's controls in their wells: the four small buttons above the
// screen and the three keys below it. Pressed draws the Game A, Game B, Time
// and key caps sunk and darker; the Set button is always up.
void paintButtons(Image& picture, Zoom zoom, bool pressed);

} // namespace chompalot::assetgen
