#include "tools/assetgen/outline_drawing.h"

#include "device/controls.h"
#include "tools/assetgen/art_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

namespace chompalot::assetgen {

namespace {

// The region stored with the device window has exactly these figures.
constexpr int kRectCount = 388;
constexpr int kBandCount = 272;
constexpr long kPixelCount = 127797;
constexpr RegionRect kBounds{1, 0, 312, 578};

struct FixedRow {
    int y;
    SpanRow spans;
};

// The cord's two strands where the picture's upper edge cuts them (one strand
// frayed), and two rows of the rounded bottom.
const FixedRow kFixedRows[] = {
    {0, {{123, 149}, {166, 168}, {169, 188}}},
    {568, {{53, 259}}},
    {577, {{103, 209}}},
};

// The body: the upper half of a rounded superellipse on a lower half that is
// squarer, so that the device stands on a broad, flat-ish bottom. Its widest
// rows run from x 1 to 312, one pixel past the picture's right edge.
constexpr float kCentreX = 156.5f;
constexpr float kHalfWidth = 155.5f;
constexpr int kBodyTop = 115;
constexpr float kWidestY = 380;
constexpr float kUpperExponent = 2.14f;
constexpr float kLowerExponent = 4.5f;

float superellipse(float t, float exponent)
{
    t = std::min(1.0f, std::abs(t));
    return std::pow(1 - std::pow(t, exponent), 1 / exponent);
}

float bodyHalfWidthAt(float y, int height)
{
    if (y < kBodyTop)
        return -1;
    if (y < kWidestY)
        return kHalfWidth * superellipse((kWidestY - y) / (kWidestY - kBodyTop), kUpperExponent);
    return kHalfWidth * superellipse((y - kWidestY) / (height - kWidestY), kLowerExponent);
}

// The cord's loop lies between two ellipses centred on the body's axis; its
// top is above the picture. The cord is twisted, and its four edges ripple
// with the twist, each with its own phase.
struct VerticalEllipse {
    float centreY, halfWidth, halfHeight;
    float halfWidthAt(float y) const
    {
        const float d = (y - centreY) / halfHeight;
        return std::abs(d) < 1 ? halfWidth * std::sqrt(1 - d * d) : -1;
    }
};
constexpr VerticalEllipse kCordOuter{52, 48, 70};
constexpr VerticalEllipse kCordInner{57, 32.8f, 58.5f};
constexpr float kTwistAmplitude = 1.2f;
constexpr float kTwistPeriod = 7;
constexpr float kTwistPhase[4] = {0, 2.0f, 3.5f, 5.2f};

int toPixel(float x) { return static_cast<int>(std::lround(x)); }

SpanRow cordRow(int y)
{
    const float yc = y + 0.5f;
    const float outer = kCordOuter.halfWidthAt(yc);
    if (outer < 0)
        return {};
    float ripple[4];
    for (int k = 0; k < 4; ++k)
        ripple[k] = kTwistAmplitude * std::sin(2 * std::numbers::pi_v<float> * yc / kTwistPeriod + kTwistPhase[k]);
    const float inner = kCordInner.halfWidthAt(yc);
    if (inner < 0.5f)
        return {{toPixel(kCentreX - outer + ripple[0]), toPixel(kCentreX + outer + ripple[3])}};
    return {{toPixel(kCentreX - outer + ripple[0]), toPixel(kCentreX - inner + ripple[1])},
            {toPixel(kCentreX + inner + ripple[2]), toPixel(kCentreX + outer + ripple[3])}};
}

SpanRow merged(SpanRow spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    SpanRow out;
    for (const Span& s : spans) {
        if (s.right <= s.left)
            continue;
        if (!out.empty() && s.left <= out.back().right)
            out.back().right = std::max(out.back().right, s.right);
        else
            out.push_back(s);
    }
    return out;
}

int bandCount(const std::vector<SpanRow>& rows)
{
    int bands = 0;
    for (size_t y = 0; y < rows.size(); ++y)
        if (!rows[y].empty() && (y == 0 || rows[y] != rows[y - 1]))
            ++bands;
    return bands;
}

int rectCount(const std::vector<SpanRow>& rows)
{
    int rects = 0;
    for (size_t y = 0; y < rows.size(); ++y)
        if (y == 0 || rows[y] != rows[y - 1])
            rects += static_cast<int>(rows[y].size());
    return rects;
}

long pixelCount(const std::vector<SpanRow>& rows)
{
    long pixels = 0;
    for (const SpanRow& row : rows)
        for (const Span& s : row)
            pixels += s.right - s.left;
    return pixels;
}

bool isFixed(int y)
{
    return std::any_of(std::begin(kFixedRows), std::end(kFixedRows), [y](const FixedRow& f) { return f.y == y; });
}

// Where the drawn cord has two rows alike, the region would fold them into
// one band; a one-pixel shift of one edge keeps every cord row its own band,
// which is what the stored region holds.
void separateCordRows(std::vector<SpanRow>& rows)
{
    for (int y = 1; y < kBodyTop; ++y) {
        if (rows[y] != rows[y - 1])
            continue;
        bool separated = false;
        for (int edge = 0; edge < 4 && !separated; ++edge) {
            for (int step : {1, -1}) {
                SpanRow candidate = rows[y];
                int& value = edge % 2 == 0 ? candidate[edge / 2].left : candidate[edge / 2].right;
                const int next = edge % 2 == 0 ? rows[y + 1][edge / 2].left : rows[y + 1][edge / 2].right;
                // Prefer the direction in which the edge is already heading.
                value += next < value ? -step : step;
                const bool valid = candidate[0].left < candidate[0].right &&
                                   candidate[0].right < candidate[1].left &&
                                   candidate[1].left < candidate[1].right;
                if (valid && candidate != rows[y - 1] && candidate != rows[y + 1]) {
                    rows[y] = candidate;
                    separated = true;
                    break;
                }
            }
        }
        require(separated, "cannot keep cord row " + std::to_string(y) + " apart from the row above");
    }
}

// One-pixel edits of the body's outline that bring the band and pixel counts
// to the stored figures. Every edit moves an edge to a value between those
// of the rows above and below, so the outline stays free of bumps, and the
// edits are spread over the body so that no stretch of it is flattened.
class BodyTrimmer {
public:
    BodyTrimmer(std::vector<SpanRow>& rows, int firstRow, int lastRow) : rows_(rows)
    {
        for (int y = firstRow; y <= lastRow; ++y)
            if (!isFixed(y) && rows[y].size() == 1 && rows[y - 1].size() == 1 && rows[y + 1].size() == 1)
                editable_.push_back(y);
        // A stride near the golden section visits the rows in a scattered
        // order that still covers all of them.
        const size_t n = editable_.size();
        size_t stride = static_cast<size_t>(n * 0.618);
        while (std::gcd(stride, n) != 1)
            ++stride;
        for (size_t k = 0; k < n; ++k)
            order_.push_back(editable_[(k * stride) % n]);
    }

    int edits() const { return edits_; }

    // Each call makes row y equal to the row above, taking one band away.
    void removeBands(int count)
    {
        for (int cost = 1; cost <= 4 && count > 0; ++cost)
            for (int y : order_) {
                if (count == 0)
                    break;
                if (rows_[y] == rows_[y - 1] || rows_[y] == rows_[y + 1] || rows_[y - 1] == rows_[y + 1])
                    continue;
                if (difference(rows_[y], rows_[y - 1]) != cost)
                    continue;
                rows_[y] = rows_[y - 1];
                edits_ += cost;
                --count;
            }
        require(count == 0, "cannot take enough bands out of the body's outline");
    }

    // Each call moves one edge of the last row of a band to its value in the
    // next band, so that the two edges step on different rows.
    void addBands(int count)
    {
        for (int cost = 1; cost <= 4 && count > 0; ++cost)
            for (int y : order_) {
                if (count == 0)
                    break;
                if (rows_[y] != rows_[y - 1] || rows_[y] == rows_[y + 1])
                    continue;
                Span& s = rows_[y][0];
                const Span& next = rows_[y + 1][0];
                if (s.left != next.left && s.right != next.right && std::abs(s.left - next.left) == cost) {
                    s.left = next.left;
                    edits_ += cost;
                    --count;
                } else if (s.left != next.left && s.right != next.right && std::abs(s.right - next.right) == cost) {
                    s.right = next.right;
                    edits_ += cost;
                    --count;
                }
            }
        require(count == 0, "cannot add enough bands to the body's outline");
    }

    // Moves single edges by one pixel, outward for a positive count, on rows
    // that differ from both neighbours before and after, so no band changes.
    void adjustPixels(long count)
    {
        for (int pass = 0; pass < 8 && count != 0; ++pass) {
            for (size_t k = 0; k < order_.size() && count != 0; ++k) {
                const int y = order_[k];
                const bool leftEdge = (k + pass) % 2 == 0;
                const int outward = count > 0 ? 1 : -1;
                SpanRow candidate = rows_[y];
                int& value = leftEdge ? candidate[0].left : candidate[0].right;
                value += leftEdge ? -outward : outward;
                const int above = leftEdge ? rows_[y - 1][0].left : rows_[y - 1][0].right;
                const int below = leftEdge ? rows_[y + 1][0].left : rows_[y + 1][0].right;
                if (value < std::min(above, below) || value > std::max(above, below))
                    continue;
                if (rows_[y] == rows_[y - 1] || rows_[y] == rows_[y + 1])
                    continue;
                if (candidate == rows_[y - 1] || candidate == rows_[y + 1])
                    continue;
                rows_[y] = candidate;
                count -= outward;
                ++edits_;
            }
        }
        require(count == 0, "cannot bring the body's outline to the stored pixel count");
    }

private:
    static int difference(const SpanRow& a, const SpanRow& b)
    {
        return std::abs(a[0].left - b[0].left) + std::abs(a[0].right - b[0].right);
    }

    std::vector<SpanRow>& rows_;
    std::vector<int> editable_;
    std::vector<int> order_;
    int edits_ = 0;
};

void checkRegion(const DeviceOutline& outline)
{
    const std::vector<RegionRect> rects = outline.rectangles();
    int bands = 0;
    long pixels = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RegionRect& r = rects[i];
        require(r.left < r.right && r.top < r.bottom, "empty rectangle in the outline");
        if (i == 0 || r.top != rects[i - 1].top) {
            ++bands;
            require(i == 0 || r.top == rects[i - 1].bottom, "outline bands are not contiguous");
        } else {
            require(r.bottom == rects[i - 1].bottom && r.left > rects[i - 1].right, "outline band is not banded");
        }
        pixels += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    }
    const RegionRect b = outline.bounds();
    require(static_cast<int>(rects.size()) == kRectCount,
            "outline has " + std::to_string(rects.size()) + " rectangles, not " + std::to_string(kRectCount));
    require(bands == kBandCount, "outline has " + std::to_string(bands) + " bands, not " + std::to_string(kBandCount));
    require(pixels == kPixelCount,
            "outline covers " + std::to_string(pixels) + " pixels, not " + std::to_string(kPixelCount));
    require(b.left == kBounds.left && b.top == kBounds.top && b.right == kBounds.right && b.bottom == kBounds.bottom,
            "outline's bounding rectangle is off");
    for (const FixedRow& f : kFixedRows)
        require(outline.row(f.y) == f.spans, "outline row " + std::to_string(f.y) + " is off");
}

} // namespace

DeviceOutline DeviceOutline::make()
{
    const Rect photo = controlInfo(ControlId::Im_Base).rect;
    const int height = photo.height;
    std::vector<SpanRow> rows(height);
    for (int y = 0; y < height; ++y) {
        SpanRow spans = cordRow(y);
        const float half = bodyHalfWidthAt(y + 0.5f, height);
        if (half > 0)
            spans.push_back({toPixel(kCentreX - half), toPixel(kCentreX + half)});
        rows[y] = merged(std::move(spans));
    }
    for (const FixedRow& f : kFixedRows)
        rows[f.y] = f.spans;

    // The drawn bottom meets the two fixed rows of the bottom without a step back.
    const FixedRow& lower = kFixedRows[1];
    const FixedRow& lowest = kFixedRows[2];
    for (int y = static_cast<int>(kWidestY); y < lower.y; ++y) {
        rows[y][0].left = std::min(rows[y][0].left, lower.spans[0].left);
        rows[y][0].right = std::max(rows[y][0].right, lower.spans[0].right);
    }
    for (int y = lower.y + 1; y < lowest.y; ++y) {
        rows[y][0].left = std::clamp(rows[y][0].left, lower.spans[0].left, lowest.spans[0].left);
        rows[y][0].right = std::clamp(rows[y][0].right, lowest.spans[0].right, lower.spans[0].right);
    }

    separateCordRows(rows);
    for (int y = 1; y < kBodyTop; ++y)
        require(rows[y].size() == 2, "cord row " + std::to_string(y) + " is not two strands");
    for (int y = kBodyTop; y < height; ++y)
        require(rows[y].size() == 1, "body row " + std::to_string(y) + " is not one span");

    const int drawnBands = bandCount(rows);
    const long drawnPixels = pixelCount(rows);
    BodyTrimmer trimmer(rows, kBodyTop + 1, height - 2);
    if (drawnBands > kBandCount)
        trimmer.removeBands(drawnBands - kBandCount);
    else if (drawnBands < kBandCount)
        trimmer.addBands(kBandCount - drawnBands);
    trimmer.adjustPixels(kPixelCount - pixelCount(rows));
    std::printf("outline: drawn %d bands, %ld pixels; %d pixels moved to reach %d rectangles in %d bands, %ld pixels\n",
                drawnBands, drawnPixels, trimmer.edits(), rectCount(rows), bandCount(rows), pixelCount(rows));

    DeviceOutline outline(photo.width, std::move(rows));
    checkRegion(outline);
    return outline;
}

bool DeviceOutline::contains(int x, int y) const
{
    if (y < 0 || y >= height())
        return false;
    return std::any_of(rows_[y].begin(), rows_[y].end(), [x](const Span& s) { return x >= s.left && x < s.right; });
}

bool DeviceOutline::onCord(int x, int y) const
{
    if (!contains(x, y))
        return false;
    if (y < kBodyTop)
        return true;
    if (y > cordSlotY())
        return false;
    const float yc = y + 0.5f;
    const float dx = std::abs(x + 0.5f - kCentreX);
    return dx <= kCordOuter.halfWidthAt(yc) + kTwistAmplitude && dx >= kCordInner.halfWidthAt(yc) - kTwistAmplitude;
}

float DeviceOutline::bodyCentreX() const { return kCentreX; }

int DeviceOutline::bodyTop() const { return kBodyTop; }

int DeviceOutline::cordSlotY() const { return kBodyTop + 4; }

std::vector<RegionRect> DeviceOutline::rectangles() const
{
    std::vector<RegionRect> rects;
    int y = 0;
    while (y < height()) {
        int end = y + 1;
        while (end < height() && rows_[end] == rows_[y])
            ++end;
        for (const Span& s : rows_[y])
            rects.push_back({s.left, y, s.right, end});
        y = end;
    }
    return rects;
}

RegionRect DeviceOutline::bounds() const
{
    RegionRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const RegionRect& r : rectangles()) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

} // namespace chompalot::assetgen
