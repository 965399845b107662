#pragma once

#include "tools/assetgen/raster.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace chompalot::assetgen {

// The desktop icon is one drawing of plain shapes on a 256 x 256 grid, filled
// in order, each over the ones before: the generator renders it at every
// size the icon theme asks for and writes the same shapes as the scalable
// icon, so that all of them show one picture.
struct Egg {
    float cx, cy, rx, ryTop, ryBottom; // two half ellipses meeting at cy
};
struct Ring {
    float cx, cy, rx, ry, width; // an elliptic band, width measured inward
};
struct Box {
    float left, top, width, height, radius;
};
struct Disc {
    float cx, cy, r;
};
struct Polygon {
    std::vector<std::pair<float, float>> points;
};
using IconShape = std::variant<Egg, Ring, Box, Disc, Polygon>;

struct IconPart {
    IconShape shape;
    Colour colour;
    float opacity = 1;
};

constexpr int kIconGrid = 256;

const std::vector<IconPart>& iconDrawing();

// RGBA rows of the drawing at size x size pixels, each pixel the average of
// a grid of samples.
std::vector<uint8_t> renderIcon(const std::vector<IconPart>& drawing, int size);

std::string iconSvg(const std::vector<IconPart>& drawing);

} // namespace chompalot::assetgen
