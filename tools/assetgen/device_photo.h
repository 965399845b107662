#pragma once

#include "tools/assetgen/outline_drawing.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/raster.h"

namespace chompalot::assetgen {

// The photograph of the device, white outside its outline. With pressed set
// the Game A, Game B and Time buttons and the three keys are drawn held down
// (the window's own photograph); without, every button is up, which is what
// the button overlays show. Zoomed, the same photograph is drawn that many
// times larger, on the outline scaled.
Image devicePhoto(const DeviceOutline& outline, bool pressed, Zoom zoom = {});

// Lettering with each font pixel a square of scale device pixels, placed in
// the device's pixels and antialiased at any position.
void paintText(Image& picture, Zoom zoom, const PixelFont& font, std::string_view text, float left, float top,
               float scale, Colour colour, int spacing = 1);

} // namespace chompalot::assetgen
