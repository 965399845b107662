/*
 * Holds the icon as one list of coloured shapes and turns it into pixels or SVG text. Both outputs
 * walk the list in order, and each visits the shape's variant: one visitor tests whether a point
 * lies inside, the other writes the element. A new kind of shape needs a case in both visitors,
 * and the two must agree on its geometry, or the rendered and the scalable icons differ.
 */
#include "tools/assetgen/icon.h"

#include "tools/assetgen/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chompalot::assetgen {

namespace {

constexpr Colour kBodyEdge{112, 12, 18};
constexpr Colour kButton{206, 208, 200};
constexpr Colour kKey{255, 210, 44};
constexpr Colour kInk{20, 24, 20};
constexpr Colour kWhite{255, 255, 255};

bool insideEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

struct Inside {
    float x, y;
    bool operator()(const Egg& e) const
    {
        // At y equal to cy the vertical term is zero, so both halves have the same width there and
        // join without a step.
        return insideEllipse(x, y, e.cx, e.cy, e.rx, y < e.cy ? e.ryTop : e.ryBottom);
    }
    bool operator()(const Ring& r) const
    {
        // The width must stay below both radii: squaring hides the sign of a negative inner
        // radius, and a hole would appear again. The cord, 30 by 40 with width 9, has a hole of 21
        // by 31.
        return insideEllipse(x, y, r.cx, r.cy, r.rx, r.ry) &&
               !insideEllipse(x, y, r.cx, r.cy, r.rx - r.width, r.ry - r.width);
    }
    bool operator()(const Box& b) const
    {
        const float hx = b.width / 2, hy = b.height / 2;
        return roundedBoxDistance(x, y, b.left + hx, b.top + hy, hx, hy, b.radius) <= 0;
    }
    bool operator()(const Disc& d) const { return std::hypot(x - d.cx, y - d.cy) <= d.r; }
    bool operator()(const Polygon& p) const
    {
        // Each edge crossed by a ray running right from the point flips the answer, so an odd
        // number of crossings means inside.
        bool in = false;
        // j trails i and starts at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = p.points.size() - 1; i < p.points.size(); j = i++) {
            const auto [xi, yi] = p.points[i];
            const auto [xj, yj] = p.points[j];
            // Comparing both ends with the same strict test counts a shared corner once and skips
            // level edges, which would otherwise divide by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    }
};

std::string number(float v)
{
    // %g drops trailing zeros, so 5.5f is written as 5.5 and 128 as 128.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string point(float x, float y) { return number(x) + "," + number(y); }

// An ellipse as two arcs, the upper one from its left end to its right.
std::string ellipsePath(float cx, float cy, float rx, float ryTop, float ryBottom)
{
    // Sweep flag 1 runs clockwise on the screen. An egg of 128, 150, 90, 96, 102 starts at 38,150,
    // goes over the top to 218,150 and returns underneath.
    std::string path = "M";
    path += point(cx - rx, cy);
    path += " A" + point(rx, ryTop) + " 0 0 1 " + point(cx + rx, cy);
    path += " A" + point(rx, ryBottom) + " 0 0 1 " + point(cx - rx, cy);
    return path + " Z";
}

// Each case leaves its tag open, because iconSvg still has to add the fill and the opacity before
// closing it.
struct SvgElement {
    std::string operator()(const Egg& e) const
    {
        return "<path d=\"" + ellipsePath(e.cx, e.cy, e.rx, e.ryTop, e.ryBottom) + "\"";
    }
    std::string operator()(const Ring& r) const
    {
        // Both ellipses run the same way round, so SVG's default nonzero rule would fill the hole;
        // evenodd keeps it clear.
        return "<path fill-rule=\"evenodd\" d=\"" + ellipsePath(r.cx, r.cy, r.rx, r.ry, r.ry) + " " +
               ellipsePath(r.cx, r.cy, r.rx - r.width, r.ry - r.width, r.ry - r.width) + "\"";
    }
    std::string operator()(const Box& b) const
    {
        return "<rect x=\"" + number(b.left) + "\" y=\"" + number(b.top) + "\" width=\"" + number(b.width) +
               "\" height=\"" + number(b.height) + "\" rx=\"" + number(b.radius) + "\"";
    }
    std::string operator()(const Disc& d) const
    {
        return "<circle cx=\"" + number(d.cx) + "\" cy=\"" + number(d.cy) + "\" r=\"" + number(d.r) + "\"";
    }
    std::string operator()(const Polygon& p) const
    {
        std::string points;
        for (const auto& [x, y] : p.points) {
            if (!points.empty())
                points += ' ';
            points += point(x, y);
        }
        return "<polygon points=\"" + points + "\"";
    }
};

std::string hex(Colour c)
{
    // Room for the hash, six digits and the terminator, so each channel must round to 0 to 255.
    // The colour 112, 12, 18 gives #700c12.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r)),
                  static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b)));
    return text;
}

} // namespace

// The device from the front: its cord looped through the top, the red
// moulded egg with a darker rim and a gloss, the dark plate with the four
// buttons, the screen with a tooth-eating monster on it, the three keys.
const std::vector<IconPart>& iconDrawing()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<IconPart> kDrawing = [] {
        std::vector<IconPart> d;
        // The cord comes first so that the egg covers its lower end.
        d.push_back({Ring{128, 46, 30, 40, 9}, kCord});
        d.push_back({Egg{128, 150, 90, 96, 102}, kBodyEdge});
        // Six units smaller than the egg before it in every radius, which leaves that one showing
        // as the rim.
        d.push_back({Egg{128, 150, 84, 90, 96}, kBody});
        // The plate, drawn later from y 88 down, hides most of this gloss.
        d.push_back({Egg{96, 104, 26, 40, 44}, kWhite, 0.16f});
        d.push_back({Box{99, 70, 58, 10, 5}, kKey});
        d.push_back({Box{62, 88, 132, 134, 16}, kPlate});
        for (float left : {70.0f, 99.0f, 128.0f, 157.0f})
            d.push_back({Box{left, 96, 25, 11, 5.5f}, kButton});
        d.push_back({Box{80, 114, 96, 102, 9}, kBezel});
        d.push_back({Box{86, 120, 84, 90, 4}, kGlass});
        for (float x : {106.0f, 128.0f, 150.0f})
            d.push_back({Polygon{{{x - 7, 124}, {x + 7, 124}, {x + 2, 138}, {x - 2, 138}}}, kInk});
        d.push_back({Disc{128, 168, 22}, kInk});
        for (float x : {110.0f, 120.0f, 130.0f, 140.0f})
            d.push_back({Polygon{{{x, 188}, {x + 10, 188}, {x + 5, 198}}}, kInk});
        // The eye and its pupil lie wholly within the monster's round body, so they must come
        // after it.
        d.push_back({Disc{120, 160, 8}, kGlass});
        d.push_back({Disc{117, 157, 4}, kInk});
        for (float x : {102.0f, 128.0f, 154.0f})
            d.push_back({Disc{x, 236, 9}, kKey});
        return d;
    }();
    return kDrawing;
}

std::vector<uint8_t> renderIcon(const std::vector<IconPart>& drawing, int size)
{
    constexpr int kSamples = 8;
    const float unit = static_cast<float>(kIconGrid) / size;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0; // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of their cells, in grid units. At size 64 a pixel
                    // spans 4 units, so its first sample is 0.25 units in.
                    const Inside inside{(px + (sx + 0.5f) / kSamples) * unit, (py + (sy + 0.5f) / kSamples) * unit};
                    float cr = 0, cg = 0, cb = 0, ca = 0;
                    for (const IconPart& part : drawing)
                        if (std::visit(inside, part.shape)) {
                            // Colours are held multiplied by their coverage: an opaque part
                            // replaces what is below, and one of opacity 0.16 keeps 0.84 of it.
                            const float k = part.opacity;
                            cr = cr * (1 - k) + part.colour.r * k;
                            cg = cg * (1 - k) + part.colour.g * k;
                            cb = cb * (1 - k) + part.colour.b * k;
                            ca = ca * (1 - k) + k;
                        }
                    r += cr, g += cg, b += cb, a += ca;
                }
            const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            // Dividing by the summed coverage gives back the plain colour, so edges do not darken.
            // A pixel half covered by white has 32 of 64 samples set and becomes 255, 255, 255
            // with alpha 128. Without coverage there is nothing to divide by.
            if (a > 0)
                out.insert(out.end(), {channel(r / a), channel(g / a), channel(b / a)});
            else
                out.insert(out.end(), {0, 0, 0});
            out.push_back(channel(255 * a / (kSamples * kSamples)));
        }
    return out;
}

std::string iconSvg(const std::vector<IconPart>& drawing)
{
    // The viewBox spans the grid, so shape coordinates are written unscaled.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kIconGrid) +
                      "\" height=\"" + std::to_string(kIconGrid) + "\" viewBox=\"0 0 " + std::to_string(kIconGrid) +
                      " " + std::to_string(kIconGrid) + "\">\n";
    for (const IconPart& part : drawing) {
        svg += "  " + std::visit(SvgElement{}, part.shape) + " fill=\"" + hex(part.colour) + "\"";
        // SVG fills are opaque by default, so only translucent parts need the attribute.
        if (part.opacity < 1)
            svg += " fill-opacity=\"" + number(part.opacity) + "\"";
        svg += "/>\n";
    }
    return svg + "</svg>\n";
}

} // namespace chompalot::assetgen
