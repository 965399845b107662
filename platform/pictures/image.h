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

// 8-bit RGB in one 32-bit word a pixel, 0xffRRGGBB in the machine's own byte
// order, rows top to bottom with no padding: the layout of
// QImage::Format_RGB32, which a window adopts as it is, without a copy.
struct Rgb32Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Rgb32Image() = default;
    Rgb32Image(int w, int h, Rgb fill = kWhite);
    explicit Rgb32Image(const RgbImage& photo);

    bool empty() const { return width <= 0 || height <= 0; }
    Rgb at(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }
};

inline uint32_t rgb32(Rgb c) { return 0xff000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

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

inline Rgb32Image::Rgb32Image(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, rgb32(fill))
{
}

inline Rgb32Image::Rgb32Image(const RgbImage& photo) : width(photo.width), height(photo.height)
{
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(rgb32(photo.at(x, y)));
}

} // namespace chompalot
