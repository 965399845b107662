#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chompalot {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// 8-bit RGB, three bytes a pixel, rows top to bottom with no padding (the
// layout of QImage::Format_RGB888 with a stride of 3 × width).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h, Rgb fill = kWhite);

    bool empty() const { return width <= 0 || height <= 0; }
    Rgb at(int x, int y) const
    {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, Rgb c)
    {
        uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
};

// A two-colour picture reduced to what the screen needs of it: which pixels
// are ink (black in its colour table). Row-major, top row first.
struct OneBitPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink; // 1 where the pixel is ink, else 0

    bool empty() const { return width <= 0 || height <= 0; }
    bool inkAt(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};

inline RgbImage::RgbImage(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3)
{
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
    }
}

} // namespace chompalot
