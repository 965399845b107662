#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chompalot::assetgen {

// Channel values from 0 to 255, kept as floats so that shading and blending
// round only once, when a picture is written.
struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, float t);
Colour scaled(Colour c, float k);
float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);

// Antialiased coverage of a pixel by a shape whose signed distance (negative
// inside) is measured at the pixel centre.
inline float coverageFromDistance(float d) { return clamp01(0.5f - d); }

// How a picture drawn `factor` times larger than the device's own pixels
// maps onto them: its pixel X covers the device's X / factor to
// (X + 1) / factor. Shapes are given in the device's pixels and antialiased
// over one pixel of the picture, so that each zoom is drawn anew, not scaled.
struct Zoom {
    int factor = 1;

    int pixels(int devicePixels) const { return devicePixels * factor; }
    float centre(int pixel) const { return (pixel + 0.5f) / factor; }
    // The device pixel a pixel of the picture lies in.
    int devicePixel(int pixel) const { return pixel / factor; }
    float coverage(float distance) const { return coverageFromDistance(distance * factor); }
};

float roundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius);
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry);

class Image {
public:
    Image(int width, int height, Colour fill);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void blend(int x, int y, Colour c, float alpha);

    Image crop(int left, int top, int width, int height) const;
    std::vector<uint8_t> rgb8() const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// A one-bit picture; true is ink.
class Bitmap {
public:
    Bitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool ink(int x, int y) const;
    void set(int x, int y, bool ink = true);
    int inkCount() const;

private:
    int width_, height_;
    std::vector<uint8_t> ink_;
};

} // namespace chompalot::assetgen
