/*
 * Makes two small colour pictures: a photograph shrunk onto black, and a landscape computed from
 * formulas. For the first, reduce averages the photo pixels inside the outline into a colour and a
 * coverage per output pixel, and smallPhoto multiplies the two, which blends the device's edge
 * into the black. For the second, aboutPicture averages several samples of landscapeAt for each
 * output pixel. Sizes come in as device pixels and the zoom turns them into output pixels.
 */
#include "tools/assetgen/small_pictures.h"

#include <algorithm>
#include <cmath>

namespace chompalot::assetgen {

namespace {

// The photograph reduced by area averaging into a width x height frame,
// centred: each output pixel's colour over the device alone, and how much
// of the pixel the device covers.
struct Reduced {
    Image colour;
    std::vector<float> coverage;
};

// Maps each output pixel back to a rectangle of the photo and weighs the photo's pixels by their
// overlap with it. The photo's width and height must not be zero, since both are divisors.
Reduced reduce(const Image& photo, const DeviceOutline& outline, Zoom zoom, int width, int height)
{
    // The smaller ratio lets the whole photo fit and leaves margins in the other direction: 400 x
    // 300 into 100 x 100 gives scale 0.25, offsetX 0 and offsetY 12.5.
    const double scale =
        std::min(static_cast<double>(width) / photo.width(), static_cast<double>(height) / photo.height());
    const double offsetX = (width - photo.width() * scale) / 2;
    const double offsetY = (height - photo.height() * scale) / 2;
    Reduced out{Image(width, height, {}), std::vector<float>(static_cast<size_t>(width) * height, 0)};
    for (int oy = 0; oy < height; ++oy)
        for (int ox = 0; ox < width; ++ox) {
            const double x0 = (ox - offsetX) / scale, x1 = (ox + 1 - offsetX) / scale;
            const double y0 = (oy - offsetY) / scale, y1 = (oy + 1 - offsetY) / scale;
            double r = 0, g = 0, b = 0, covered = 0;
            const double area = (x1 - x0) * (y1 - y0);
            // Clamping keeps the reads inside the photo. In the example, output row 12 spans -2 to
            // 2 and reads rows 0 and 1; a pixel wholly in a margin gets an empty loop.
            const int firstY = std::max(0, static_cast<int>(std::floor(y0)));
            const int endY = std::min(photo.height(), static_cast<int>(std::ceil(y1)));
            const int firstX = std::max(0, static_cast<int>(std::floor(x0)));
            const int endX = std::min(photo.width(), static_cast<int>(std::ceil(x1)));
            for (int y = firstY; y < endY; ++y)
                for (int x = firstX; x < endX; ++x) {
                    if (!outline.contains(zoom.devicePixel(x), zoom.devicePixel(y)))
                        continue;
                    const double w = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                                     (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
                    const Colour& c = photo.at(x, y);
                    r += c.r * w, g += c.g * w, b += c.b * w, covered += w;
                }
            // Dividing by the covered area keeps the background from tinting edge pixels, while
            // coverage divides by the whole area, margins included: at most 8 of 16 in that row
            // 12, so 0.5.
            if (covered > 0)
                out.colour.at(ox, oy) = {static_cast<float>(r / covered), static_cast<float>(g / covered),
                                         static_cast<float>(b / covered)};
            out.coverage[static_cast<size_t>(oy) * width + ox] = static_cast<float>(covered / area);
        }
    return out;
}

float wave(float x, float period, float phase) { return std::sin(x / period + phase); }

Colour landscapeAt(float x, float y, int width, int height)
{
    const float horizon = height * 0.62f;
    const Colour skyTop{38, 58, 132}, skyLow{250, 168, 96};
    Colour c = mix(skyTop, skyLow, std::pow(std::clamp(y / horizon, 0.0f, 1.0f), 1.6f));

    const float sunX = width * 0.74f, sunY = horizon - 4;
    const float sun = std::hypot(x - sunX, y - sunY);
    c = mix(c, {255, 236, 170}, 0.35f * std::exp(-sun / 18));
    if (sun < 11)
        c = {255, 240, 196};

    // From back to front, each layer overwrites the one before, so the hills must come after the
    // sun.
    const float far = horizon - 7 - 7 * wave(x, 23, 0.4f) - 4 * wave(x, 9, 1.7f);
    if (y > far)
        c = mix({112, 92, 148}, {86, 70, 122}, std::clamp((y - far) / 20, 0.0f, 1.0f));
    const float near = horizon + 6 - 6 * wave(x, 31, 2.1f) - 3 * wave(x, 13, 0.2f);
    if (y > near)
        c = mix({58, 96, 62}, {34, 64, 40}, std::clamp((y - near) / 24, 0.0f, 1.0f));

    // A lone tree on the near hill.
    const float treeX = width * 0.2f;
    // The near ridge's formula at treeX; the two must change together or the tree leaves the
    // ground.
    const float treeBase = horizon + 6 - 6 * wave(treeX, 31, 2.1f) - 3 * wave(treeX, 13, 0.2f);
    if (std::abs(x - treeX) < 1.2f && y > treeBase - 14 && y < treeBase + 1)
        c = {40, 30, 24};
    // The crown reaches from 23 to 11 above the base, so it overlaps the top of the trunk, which
    // ends at 14.
    if (std::hypot((x - treeX) / 7, (y - (treeBase - 17)) / 6) < 1)
        c = {30, 58, 36};
    return c;
}

} // namespace

Image smallPhoto(const Image& photo, const DeviceOutline& outline, Zoom zoom, int width, int height)
{
    width = zoom.pixels(width), height = zoom.pixels(height);
    const Reduced reduced = reduce(photo, outline, zoom, width, height);
    Image out(width, height, {0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.at(x, y) = scaled(reduced.colour.at(x, y), reduced.coverage[static_cast<size_t>(y) * width + x]);
    return out;
}

Image aboutPicture(int width, int height, Zoom zoom)
{
    constexpr int kSamples = 4;
    const float z = static_cast<float>(zoom.factor);
    Image out(zoom.pixels(width), zoom.pixels(height), {});
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            float r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of a pixel each way. Dividing
                    // by the zoom returns them to device pixels, so a larger zoom shows the same
                    // scene in finer detail.
                    const Colour c = landscapeAt((x + (sx + 0.5f) / kSamples) / z, (y + (sy + 0.5f) / kSamples) / z,
                                                 width, height);
                    r += c.r, g += c.g, b += c.b;
                }
            constexpr float n = kSamples * kSamples;
            out.at(x, y) = {r / n, g / n, b / n};
        }
    return out;
}

} // namespace chompalot::assetgen
