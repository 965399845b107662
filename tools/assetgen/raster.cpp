/*
 * Supplies the colour arithmetic, signed distances and pixel storage for drawing pictures. Colours
 * may leave the 0 to 255 range while they are mixed and scaled; rgb8 brings them back when it
 * converts to bytes.
 */
#include "tools/assetgen/raster.h"

#include <algorithm>
#include <cmath>

namespace chompalot::assetgen {

Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float v)
{
    // The edges must differ, or this divides by zero. For edges 2 and 6, v = 3 gives t = 0.25 and
    // a result of about 0.16.
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

float roundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius)
{
    // Offsets are taken from the box shrunk by the radius, which is subtracted again at the end.
    // With half width 10 and radius 2, a point 13 right of the centre gives 13 - 8 - 2 = 3.
    const float qx = std::abs(x - cx) - (halfWidth - radius);
    const float qy = std::abs(y - cy) - (halfHeight - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaling the radial distance by the gradient keeps the error well under a
    // pixel for the mildly flattened ellipses drawn here.
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient is zero too and the division below would be 0 / 0, so the
    // distance to the nearest edge is returned directly.
    if (k == 0)
        return -std::min(rx, ry);
    const float gx = dx / rx;
    const float gy = dy / ry;
    return (k - 1) * k / std::sqrt(gx * gx + gy * gy);
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill)
{
}

// Ignores pixels outside the picture, so a shape may overhang its edges.
void Image::blend(int x, int y, Colour c, float alpha)
{
    if (!inside(x, y) || alpha <= 0)
        return;
    Colour& p = at(x, y);
    p = mix(p, c, std::min(alpha, 1.0f));
}

Image Image::crop(int left, int top, int width, int height) const
{
    Image out(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.at(x, y) = at(left + x, top + y);
    return out;
}

std::vector<uint8_t> Image::rgb8() const
{
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    // Clamping has to come before the cast: 300 would otherwise wrap to 44 instead of ending at
    // 255.
    const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (const Colour& c : pixels_) {
        out.push_back(channel(c.r));
        out.push_back(channel(c.g));
        out.push_back(channel(c.b));
    }
    return out;
}

Bitmap::Bitmap(int width, int height) : width_(width), height_(height), ink_(static_cast<size_t>(width) * height, 0) {}

bool Bitmap::ink(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_ && ink_[static_cast<size_t>(y) * width_ + x] != 0;
}

void Bitmap::set(int x, int y, bool ink)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        ink_[static_cast<size_t>(y) * width_ + x] = ink ? 1 : 0;
}

// Counting ones is enough because set stores nothing but 0 or 1.
int Bitmap::inkCount() const { return static_cast<int>(std::count(ink_.begin(), ink_.end(), 1)); }

} // namespace chompalot::assetgen
