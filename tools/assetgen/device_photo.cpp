#include "tools/assetgen/device_photo.h"

#include "device/controls.h"
#include "tools/assetgen/buttons.h"
#include "tools/assetgen/palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chompalot::assetgen {

namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kSlot{34, 8, 10};
constexpr Colour kGum{226, 150, 156};
constexpr Colour kGumRim{190, 96, 112};
constexpr Colour kPlateInk{224, 224, 216};
constexpr Colour kBodyInk{250, 242, 232};
constexpr Colour kLogo{255, 210, 44};
constexpr Colour kLogoEdge{78, 6, 10};

// A smoothed signed distance to the outline's edge, positive inside, and
// the unit vector pointing outward across it. The exact distance steps with
// the pixels of the edge; blurring it lets the rim's shading follow the
// outline as a moulded edge would, not its pixel staircase.
class EdgeField {
public:
    static constexpr int kReach = 16;

    explicit EdgeField(const DeviceOutline& outline)
        : width_(outline.width() + 2), height_(outline.height()), distance_(static_cast<size_t>(width_) * height_, 0),
          outX_(distance_.size(), 0), outY_(distance_.size(), 0)
    {
        std::vector<uint8_t> inside(distance_.size());
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                inside[index(x, y)] = outline.contains(x, y) ? 1 : 0;
        const auto isInside = [&](int x, int y) {
            // Above the picture the cord goes on: its top edge is no edge of the device.
            if (y < 0)
                return x >= 0 && x < width_ && inside[index(x, 0)] != 0;
            return x >= 0 && y < height_ && x < width_ && inside[index(x, y)] != 0;
        };
        std::vector<float> exact(distance_.size());
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const bool in = isInside(x, y);
                float best = static_cast<float>(kReach);
                for (int dy = -kReach; dy <= kReach; ++dy)
                    for (int dx = -kReach; dx <= kReach; ++dx)
                        if (isInside(x + dx, y + dy) != in)
                            best = std::min(best, std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
                exact[index(x, y)] = in ? best - 0.5f : 0.5f - best;
            }
        distance_ = blurred(exact);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const float gx = at(x - 1, y) - at(x + 1, y);
                const float gy = at(x, y - 1) - at(x, y + 1);
                const float g = std::hypot(gx, gy);
                if (g > 0) {
                    outX_[index(x, y)] = gx / g;
                    outY_[index(x, y)] = gy / g;
                }
            }
    }

    // At a point in the device's pixels, between pixel centres bilinearly:
    // the field is smooth, so a zoomed picture samples it finer.
    float distance(float x, float y) const { return sampled(distance_, x, y); }
    float outwardX(float x, float y) const { return sampled(outX_, x, y); }
    float outwardY(float x, float y) const { return sampled(outY_, x, y); }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    float sampled(const std::vector<float>& field, float x, float y) const
    {
        const float gx = x - 0.5f, gy = y - 0.5f;
        const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        const float fx = gx - x0, fy = gy - y0;
        const auto at = [&](int px, int py) {
            return field[index(std::clamp(px, 0, width_ - 1), std::clamp(py, 0, height_ - 1))];
        };
        const float upper = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const float lower = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return upper + (lower - upper) * fy;
    }
    float at(int x, int y) const
    {
        return distance_[index(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1))];
    }

    // A separable Gaussian of a pixel and a half.
    std::vector<float> blurred(const std::vector<float>& field) const
    {
        constexpr int kRadius = 4;
        float weights[2 * kRadius + 1];
        float sum = 0;
        for (int k = -kRadius; k <= kRadius; ++k)
            sum += weights[k + kRadius] = std::exp(-k * k / (2 * 1.5f * 1.5f));
        std::vector<float> pass(field.size()), out(field.size());
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float v = 0;
                for (int k = -kRadius; k <= kRadius; ++k)
                    v += weights[k + kRadius] * field[index(std::clamp(x + k, 0, width_ - 1), y)];
                pass[index(x, y)] = v / sum;
            }
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float v = 0;
                for (int k = -kRadius; k <= kRadius; ++k)
                    v += weights[k + kRadius] * pass[index(x, std::clamp(y + k, 0, height_ - 1))];
                out[index(x, y)] = v / sum;
            }
        return out;
    }

    int width_, height_;
    std::vector<float> distance_, outX_, outY_;
};

// The moulded body: a flat face whose edge rolls off over a rounded rim,
// the face itself very slightly domed, with the soft reflection of a
// window on its gloss at the upper left.
Colour bodyColour(const DeviceOutline& outline, const EdgeField& edge, float x, float y)
{
    constexpr float kRimWidth = 13;
    const float t = clamp01(1 - edge.distance(x, y) / kRimWidth);
    const float u = (x - outline.bodyCentreX()) / 155.5f;
    const float v = (y - 346) / 232;
    const Colour c = lit(kBody, edge.outwardX(x, y) * t + 0.1f * u, edge.outwardY(x, y) * t + 0.1f * v,
                         std::sqrt(1 - t * t) + 0.02f, 0.6f);
    const float gx = (x - 92) / 34, gy = (y - 214) / 78;
    const float glare = 0.2f * (1 - smoothstep(0.55f, 1.0f, std::sqrt(gx * gx + gy * gy)));
    return mix(c, kWhite, glare);
}

// A round, twisted cord: shaded across each strand, striped along it.
Colour cordColour(const DeviceOutline& outline, const EdgeField& edge, float x, float y)
{
    constexpr float kRadius = 6.5f;
    const float t = clamp01(1 - edge.distance(x, y) / kRadius);
    const float side = x < outline.bodyCentreX() ? 1.0f : -1.0f;
    // The strands' stripes run from pixel corners.
    const float cornerX = x - 0.5f, cornerY = y - 0.5f;
    const float twist =
        0.8f + 0.2f * std::sin(2 * std::numbers::pi_v<float> * (cornerY + side * 0.8f * cornerX) / 6);
    return lit(scaled(kCord, twist), edge.outwardX(x, y) * t, edge.outwardY(x, y) * t, std::sqrt(1 - t * t) + 0.05f,
               0.35f);
}

void paintShell(Image& picture, Zoom zoom, const DeviceOutline& outline, const EdgeField& edge)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int dx = zoom.devicePixel(x), dy = zoom.devicePixel(y);
            if (!outline.contains(dx, dy))
                continue;
            const float px = zoom.centre(x), py = zoom.centre(y);
            picture.at(x, y) =
                outline.onCord(dx, dy) ? cordColour(outline, edge, px, py) : bodyColour(outline, edge, px, py);
        }

    // The cord's ends go into a slot in the top of the body.
    const float cx = outline.bodyCentreX();
    const float cy = outline.cordSlotY() + 0.5f;
    for (int y = zoom.pixels(outline.bodyTop()); y < zoom.pixels(outline.bodyTop() + 12); ++y)
        for (int x = zoom.pixels(static_cast<int>(cx) - 24); x < zoom.pixels(static_cast<int>(cx) + 24); ++x)
            if (!outline.onCord(zoom.devicePixel(x), zoom.devicePixel(y)))
                picture.blend(x, y, kSlot,
                              zoom.coverage(ellipseDistance(zoom.centre(x), zoom.centre(y), cx, cy, 17, 3.5f)));
}

struct RoundedBox {
    float cx, cy, halfWidth, halfHeight, radius;
    float distance(float x, float y) const { return roundedBoxDistance(x, y, cx, cy, halfWidth, halfHeight, radius); }
    int left() const { return static_cast<int>(std::floor(cx - halfWidth)) - 1; }
    int top() const { return static_cast<int>(std::floor(cy - halfHeight)) - 1; }
    int width() const { return static_cast<int>(std::ceil(2 * halfWidth)) + 3; }
    int height() const { return static_cast<int>(std::ceil(2 * halfHeight)) + 3; }
};

void paintBox(Image& picture, Zoom zoom, const RoundedBox& box, Colour colour, float bevel, bool raised)
{
    paintCap(picture, zoom, box.left(), box.top(), box.width(), box.height(),
             [&](float x, float y) { return box.distance(x, y); }, colour, bevel, raised);
}

// Printed behind the crystal, as on the device's screen: the gum from
// which the three teeth hang, a flat pink crescent with a darker rim, set
// with sharp edges like the rest of the print. Its lower edge is the curve
// through the tops of the three teeth; it thins to a point at either end.
struct GumPrint {
    float fill = 0; // how much of the pixel the gum covers
    float rim = 0;  // how much of that is its rim
};

bool insideGum(float x, float y, float inset)
{
    constexpr float kCentre = 149, kHalfSpan = 31, kEnds = 1.05f, kThickness = 5;
    const float t = (x - kCentre) / kHalfSpan;
    if (std::abs(t) >= kEnds)
        return false;
    const float lower = 344 - 5 * t + 10.4f * t * t;
    const float thickness = kThickness * std::sqrt(1 - (t / kEnds) * (t / kEnds));
    return y <= lower - inset && y >= lower - thickness + inset;
}

GumPrint gumPrint(Zoom zoom, int x, int y)
{
    constexpr int kSamples = 4;
    constexpr float kRim = 0.8f;
    const float z = static_cast<float>(zoom.factor);
    GumPrint out;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const float px = (x + (sx + 0.5f) / kSamples) / z, py = (y + (sy + 0.5f) / kSamples) / z;
            if (insideGum(px, py, 0)) {
                out.fill += 1;
                if (!insideGum(px, py, kRim))
                    out.rim += 1;
            }
        }
    out.fill /= kSamples * kSamples;
    out.rim /= kSamples * kSamples;
    return out;
}

// The liquid-crystal glass: grey-green, a shade lighter at the top, in the
// shadow of its frame along the upper and left edges, with a faint band of
// reflected light across it.
void paintGlass(Image& picture, Zoom zoom)
{
    const Rect& r = controlInfo(ControlId::Im_BaseTop).rect;
    for (int y = zoom.pixels(r.top); y < zoom.pixels(r.top + r.height); ++y)
        for (int x = zoom.pixels(r.left); x < zoom.pixels(r.left + r.width); ++x) {
            const float px = zoom.centre(x), py = zoom.centre(y);
            const float fy = (py - r.top) / r.height;
            Colour c = scaled(kGlass, 1.03f - 0.06f * fy);
            const GumPrint gum = gumPrint(zoom, x, y);
            c = mix(c, kGum, 0.6f * (gum.fill - gum.rim));
            c = mix(c, kGumRim, 0.75f * gum.rim);
            const float shadow = 0.22f * std::exp(-(py - r.top) / 2.2f) + 0.16f * std::exp(-(px - r.left) / 2.2f);
            c = mix(c, {0, 0, 0}, clamp01(shadow));
            const float band = (px - 0.5f - r.left) + 0.55f * (py - 0.5f - r.top);
            c = mix(c, kWhite, 0.06f * (smoothstep(38, 46, band) - smoothstep(66, 78, band)));
            picture.at(x, y) = c;
        }
}

// Set on whole pixels: a line that starts half a pixel over would be
// smeared across two columns and print greyer than its neighbours.
void paintCentredText(Image& picture, Zoom zoom, std::string_view text, float centreX, float top, Colour colour,
                      int spacing = 1)
{
    const PixelFont& font = printFont();
    const float left = std::round(centreX - font.textWidth(text, spacing) / 2.0f);
    paintText(picture, zoom, font, text, left, std::round(top), 1, colour, spacing);
}

void paintLabels(Image& picture, Zoom zoom)
{
    const auto above = [&](ControlId id, std::string_view text) {
        const Rect& r = controlInfo(id).rect;
        paintCentredText(picture, zoom, text, r.left + r.width / 2.0f, static_cast<float>(r.top - 10), kPlateInk);
    };
    above(ControlId::Puls_Set, "SET");
    above(ControlId::Puls_GameA, "GAME A");
    above(ControlId::Puls_GameB, "GAME B");
    above(ControlId::Puls_Time, "TIME");

    int below = 0;
    for (ControlId id : {ControlId::Puls_Fire, ControlId::Puls_Left, ControlId::Puls_Right}) {
        const Rect& r = controlInfo(id).rect;
        below = std::max(below, r.top + r.height + 4);
    }
    const auto under = [&](ControlId id, std::string_view text) {
        const Rect& r = controlInfo(id).rect;
        paintCentredText(picture, zoom, text, r.left + r.width / 2.0f, static_cast<float>(below), kBodyInk);
    };
    under(ControlId::Puls_Fire, "FIRE");
    under(ControlId::Puls_Left, "LEFT");
    under(ControlId::Puls_Right, "RIGHT");
}

void paintLogo(Image& picture, Zoom zoom, float centreX)
{
    const PixelFont& font = printFont();
    paintCentredText(picture, zoom, "ZORVEX", centreX, 143, kBodyInk, 2);

    constexpr std::string_view kName = "CHOMPALOT";
    constexpr float kScale = 2;
    const float left = centreX - font.textWidth(kName) * kScale / 2;
    constexpr float kTop = 157;
    paintText(picture, zoom, font, kName, left + 1.5f, kTop + 1.5f, kScale, scaled(kLogoEdge, 0.8f));
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
        paintText(picture, zoom, font, kName, left + dx, kTop + dy, kScale, kLogoEdge);
    paintText(picture, zoom, font, kName, left, kTop, kScale, kLogo);

    paintCentredText(picture, zoom, "SNAPJOY", centreX, 180, kLogo, 2);
    paintCentredText(picture, zoom, "LCD GAME & CLOCK", centreX, 198, kBodyInk);
}

// The buzzer sounds through a grid of small holes at the bottom.
void paintSpeaker(Image& picture, Zoom zoom, float centreX)
{
    for (int row = 0; row < 3; ++row)
        for (int column = -2; column <= 2; ++column) {
            const float hx = centreX + column * 8.0f, hy = 540.5f + row * 8.0f;
            const int left = static_cast<int>(hx) - 4, top = static_cast<int>(hy) - 4;
            for (int y = zoom.pixels(top); y < zoom.pixels(top + 9); ++y)
                for (int x = zoom.pixels(left); x < zoom.pixels(left + 9); ++x) {
                    const float px = zoom.centre(x), py = zoom.centre(y);
                    // The lower right wall of each hole catches the light.
                    const float wall = std::hypot(px - hx - 0.6f, py - hy - 0.6f) - 2.4f;
                    picture.blend(x, y, kBodyInk, 0.35f * zoom.coverage(wall));
                    picture.blend(x, y, kSlot, zoom.coverage(std::hypot(px - hx, py - hy) - 2.2f));
                }
        }
}

} // namespace

void paintText(Image& picture, Zoom zoom, const PixelFont& font, std::string_view text, float left, float top,
               float scale, Colour colour, int spacing)
{
    const float z = static_cast<float>(zoom.factor);
    left *= z, top *= z, scale *= z;
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const int w = static_cast<int>(std::ceil(left + font.textWidth(text, spacing) * scale)) - x0 + 1;
    const int h = static_cast<int>(std::ceil(top + font.height() * scale)) - y0 + 1;
    std::vector<float> cover(static_cast<size_t>(w) * h, 0);
    font.render(
        text, 0, 0,
        [&](int fx, int fy) {
            const float bx0 = left + fx * scale, by0 = top + fy * scale;
            const float bx1 = bx0 + scale, by1 = by0 + scale;
            for (int y = static_cast<int>(std::floor(by0)); y < static_cast<int>(std::ceil(by1)); ++y)
                for (int x = static_cast<int>(std::floor(bx0)); x < static_cast<int>(std::ceil(bx1)); ++x) {
                    const float overlap = (std::min(x + 1.0f, bx1) - std::max(static_cast<float>(x), bx0)) *
                                          (std::min(y + 1.0f, by1) - std::max(static_cast<float>(y), by0));
                    cover[static_cast<size_t>(y - y0) * w + (x - x0)] += overlap;
                }
        },
        spacing);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.blend(x0 + x, y0 + y, colour, std::min(1.0f, cover[static_cast<size_t>(y) * w + x]));
}

Image devicePhoto(const DeviceOutline& outline, bool pressed, Zoom zoom)
{
    const Rect& frame = controlInfo(ControlId::Im_Base).rect;
    Image picture(zoom.pixels(frame.width), zoom.pixels(frame.height), kWhite);
    const EdgeField edge(outline);
    paintShell(picture, zoom, outline, edge);

    const float cx = outline.bodyCentreX();
    const Rect& lcd = controlInfo(ControlId::Im_BaseTop).rect;
    paintBox(picture, zoom, {cx, 347, 113, 121, 18}, kPlate, 2.5f, true);
    paintBox(picture, zoom,
             {lcd.left + lcd.width / 2.0f, lcd.top + lcd.height / 2.0f, lcd.width / 2.0f + 7, lcd.height / 2.0f + 8, 7},
             kBezel, 2.5f, false);
    paintGlass(picture, zoom);
    paintButtons(picture, zoom, pressed);
    paintLabels(picture, zoom);
    paintLogo(picture, zoom, cx);
    paintSpeaker(picture, zoom, cx);

    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!outline.contains(zoom.devicePixel(x), zoom.devicePixel(y)))
                picture.at(x, y) = kWhite;
    return picture;
}

} // namespace chompalot::assetgen
