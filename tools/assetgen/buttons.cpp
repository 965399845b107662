/*
 * Paints the device's buttons and keys into a picture, at whatever zoom is asked for. For each
 * control a dark well is painted first and the cap over it, and a key then gets its symbol; since
 * each layer blends over the last, that order must stay. Wells and caps both go through one
 * routine that turns a signed distance function into edge coverage, a surface slope and, through
 * the lighting function, a colour. Shapes are described in device pixels while the loops run over
 * picture pixels, with the zoom converting between them.
 */
#include "tools/assetgen/buttons.h"

#include "device/controls.h"

#include <algorithm>
#include <cmath>

namespace chompalot::assetgen {

namespace {

constexpr Colour kWell{22, 22, 26};
constexpr Colour kButtonUp{208, 210, 205};
constexpr Colour kButtonDown{118, 120, 118};
constexpr Colour kKeyUp{244, 192, 38};
constexpr Colour kKeyDown{150, 106, 18};

struct Box {
    float cx, cy, halfWidth, halfHeight;
};

// Dividing by 2.0f keeps half pixels: left 10 and width 15 give centre 17.5 and half width 7.5.
Box boxOf(const Rect& r)
{
    return {r.left + r.width / 2.0f, r.top + r.height / 2.0f, r.width / 2.0f, r.height / 2.0f};
}

void paintWell(Image& picture, Zoom zoom, const Rect& r, float radius)
{
    const Box b = boxOf(r);
    // Half sizes and radius grow by the same margin, so the well's outline runs parallel to the
    // control's around the corners too. With the cap inset by 0.8, a 2 pixel gap shows around a
    // raised cap.
    constexpr float kMargin = 1.2f;
    const auto distance = [&](float x, float y) {
        return roundedBoxDistance(x, y, b.cx, b.cy, b.halfWidth + kMargin, b.halfHeight + kMargin, radius + kMargin);
    };
    // The painted area is 3 pixels larger on each side because paintCap visits no pixel outside
    // it, and the widened outline would be cut off.
    paintCap(picture, zoom, r.left - 3, r.top - 3, r.width + 6, r.height + 6, distance, kWell, 1.5f, false);
}

void paintPill(Image& picture, Zoom zoom, const Rect& r, float radius, Colour base, bool raised)
{
    const Box b = boxOf(r);
    // A pressed cap sits a little lower in its well.
    const float sink = raised ? 0.0f : 0.7f;
    paintCap(
        picture, zoom, r.left, r.top, r.width, r.height,
        [&](float x, float y) {
            // The 0.8 inset leaves room for the sink: a pressed cap's lower edge still ends 0.1
            // pixel inside the rectangle.
            return roundedBoxDistance(x, y, b.cx, b.cy + sink, b.halfWidth - 0.8f, b.halfHeight - 0.8f, radius);
        },
        base, raised ? 3.5f : 2.0f, raised);
}

// A symbol moulded into a key, a shade darker than the cap.
void paintSymbol(Image& picture, Zoom zoom, const Rect& r, Colour cap, const std::function<bool(float, float)>& inside)
{
    // Sixteen samples per picture pixel smooth the symbol's edge; 8 hits blend it at half
    // strength.
    constexpr int kSamples = 4;
    const float z = static_cast<float>(zoom.factor);
    for (int y = zoom.pixels(r.top); y < zoom.pixels(r.top + r.height); ++y)
        for (int x = zoom.pixels(r.left); x < zoom.pixels(r.left + r.width); ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside((x + (sx + 0.5f) / kSamples) / z, (y + (sy + 0.5f) / kSamples) / z) ? 1 : 0;
            picture.blend(x, y, scaled(cap, 0.62f), static_cast<float>(hits) / (kSamples * kSamples));
        }
}

// Accepts either winding, which the mirrored left and right arrows need, as their corners run in
// opposite directions. Points on an edge count as inside.
bool inTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    const auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

void paintKey(Image& picture, Zoom zoom, ControlId id, bool pressed)
{
    const Rect& r = controlInfo(id).rect;
    const Colour cap = pressed ? kKeyDown : kKeyUp;
    // The radius stays below the cap's inset half height: a height of 20 gives 9, a height of 30
    // gives 11. paintButtons uses the same formula for the well, so change both together.
    paintPill(picture, zoom, r, std::min(r.height / 2.0f - 1.0f, 11.0f), cap, !pressed);
    const Box b = boxOf(r);
    // Repeats the sink from paintPill so that the symbol moves with its cap.
    const float cy = b.cy + (pressed ? 0.7f : 0.0f);
    switch (id) {
    case ControlId::Puls_Fire:
        paintSymbol(picture, zoom, r, cap, [&](float x, float y) {
            const float d = std::hypot(x - b.cx, y - cy);
            return d < 6.5f && d > 3.8f;
        });
        break;
    case ControlId::Puls_Left:
        paintSymbol(picture, zoom, r, cap, [&](float x, float y) {
            return inTriangle(x, y, b.cx - 7, cy, b.cx + 5, cy - 6.5f, b.cx + 5, cy + 6.5f);
        });
        break;
    // Serves Puls_Right; any other id passed here would get the right arrow as well.
    default:
        paintSymbol(picture, zoom, r, cap, [&](float x, float y) {
            return inTriangle(x, y, b.cx + 7, cy, b.cx - 5, cy - 6.5f, b.cx - 5, cy + 6.5f);
        });
        break;
    }
}

} // namespace

Colour lit(Colour base, float nx, float ny, float nz, float gloss)
{
    // Light from the upper left and in front; the half vector for the sheen.
    constexpr float lx = -0.364f, ly = -0.526f, lz = 0.769f;
    // Halfway between the light and a viewer straight in front, so it has to be recomputed if the
    // light direction changes.
    constexpr float hx = -0.194f, hy = -0.280f, hz = 0.940f;
    // The normal may have any length except zero, which would divide by zero; paintCap ensures
    // this with a small addition to nz.
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length, ny /= length, nz /= length;
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    const float sheen = gloss * std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), 60.0f);
    // Ranges from 0.38 facing away to about 1.18 facing the light. Nothing is clamped here, so a
    // channel of 244 can reach about 288 even before the sheen.
    const float k = 0.38f + 0.8f * diffuse;
    return {base.r * k + 255 * sheen, base.g * k + 255 * sheen, base.b * k + 255 * sheen};
}

void paintCap(Image& picture, Zoom zoom, int left, int top, int width, int height,
              const std::function<float(float, float)>& distance, Colour base, float bevel, bool raised)
{
    for (int y = zoom.pixels(top); y < zoom.pixels(top + height); ++y)
        for (int x = zoom.pixels(left); x < zoom.pixels(left + width); ++x) {
            const float px = zoom.centre(x), py = zoom.centre(y);
            const float d = distance(px, py);
            const float alpha = zoom.coverage(d);
            if (alpha <= 0)
                continue;
            // Differences across one device pixel give the direction in which the distance grows,
            // which is outward from the shape.
            float gx = distance(px + 0.5f, py) - distance(px - 0.5f, py);
            float gy = distance(px, py + 0.5f) - distance(px, py - 0.5f);
            const float g = std::hypot(gx, gy);
            // Where the distance is level there is no direction; the zero slope is kept, and the
            // division avoided.
            if (g > 0)
                gx /= g, gy /= g;
            // Zero on the flat face, one at the edge: with a bevel of 3.5, a point 1.75 inside
            // gets 0.5. The clamp also keeps the square root below valid for partly covered pixels
            // just outside the edge.
            const float t = clamp01(1 + d / bevel);
            // The negative sign tilts a sunken rim inward, which moves the light to its lower
            // side.
            const float lateral = (raised ? 1.0f : -0.7f) * t;
            const float gloss = raised ? 0.5f : 0.1f;
            picture.blend(x, y, lit(base, gx * lateral, gy * lateral, std::sqrt(1 - t * t) + 0.05f, gloss), alpha);
        }
}

void paintButtons(Image& picture, Zoom zoom, bool pressed)
{
    for (ControlId id : {ControlId::Puls_Set, ControlId::Puls_GameA, ControlId::Puls_GameB, ControlId::Puls_Time}) {
        const Rect& r = controlInfo(id).rect;
        // Equals the cap's inset half height, so the ends are full half circles: height 14 gives
        // 6.2 for both.
        const float radius = r.height / 2.0f - 0.8f;
        paintWell(picture, zoom, r, radius);
        const bool down = pressed && id != ControlId::Puls_Set;
        paintPill(picture, zoom, r, radius, down ? kButtonDown : kButtonUp, !down);
    }
    for (ControlId id : {ControlId::Puls_Fire, ControlId::Puls_Left, ControlId::Puls_Right}) {
        const Rect& r = controlInfo(id).rect;
        paintWell(picture, zoom, r, std::min(r.height / 2.0f - 1.0f, 11.0f));
        paintKey(picture, zoom, id, pressed);
    }
}

} // namespace chompalot::assetgen
