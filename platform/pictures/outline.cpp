/*
 * Reads a shape stored as a list of rectangles and answers which pixels it covers. The reader
 * accepts only rectangles sorted into bands, top to bottom and left to right without overlap. The
 * row and point queries rely on that order to stop early, and the coverage count relies on it to
 * count each pixel once. An Outline built in another way must keep the same order.
 */
#include "platform/pictures/outline.h"

#include "platform/pictures/bytes.h"

namespace chompalot {

namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kRectangleList = 1;
constexpr uint32_t kRectSize = 16;

std::optional<Outline> fail(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// Stored order is left, top, right, bottom, four bytes each.
OutlineRect rectAt(std::span<const uint8_t> d, size_t offset)
{
    return {bytes::i32(d, offset), bytes::i32(d, offset + 4), bytes::i32(d, offset + 8), bytes::i32(d, offset + 12)};
}

bool inRange(int32_t v) { return v >= -kMaxOutlineCoordinate && v <= kMaxOutlineCoordinate; }

// Right and bottom are exclusive, so equal edges would mean an empty rectangle, which is refused.
bool wellFormed(const OutlineRect& r)
{
    return inRange(r.left) && inRange(r.top) && inRange(r.right) && inRange(r.bottom) && r.left < r.right &&
           r.top < r.bottom;
}

bool inside(const OutlineRect& r, const OutlineRect& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

} // namespace

bool Outline::contains(int x, int y) const
{
    for (const OutlineRect& r : rects) {
        // Tops never decrease along the list, so no later rectangle can reach this row.
        if (r.top > y)
            break;
        if (y < r.bottom && x >= r.left && x < r.right)
            return true;
    }
    return false;
}

// Spans come left to right with exclusive ends. Touching ones are not merged: 0 to 3 and 3 to 5
// stay two spans.
std::vector<std::pair<int, int>> Outline::rowSpans(int y) const
{
    std::vector<std::pair<int, int>> spans;
    for (const OutlineRect& r : rects) {
        if (r.top > y)
            break;
        if (y < r.bottom)
            spans.emplace_back(r.left, r.right);
    }
    return spans;
}

OutlineCoverage coverage(const Outline& outline)
{
    OutlineCoverage c;
    for (size_t i = 0; i < outline.rects.size(); ++i) {
        const OutlineRect& r = outline.rects[i];
        // Rectangles of one band share their top, so tops 0, 0, 4 make two bands.
        if (i == 0 || r.top != outline.rects[i - 1].top)
            ++c.bands;
        c.pixels += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
    }
    return c;
}

std::optional<Outline> read_outline(std::span<const uint8_t> data, std::string* why)
{
    if (data.size() < 4)
        return fail(why, "truncated byte count");
    const uint32_t byteCount = bytes::u32(data, 0);
    if (static_cast<uint64_t>(byteCount) != data.size() - 4)
        return fail(why, "byte count does not match the stream");
    // A zero count is a valid, empty outline, whereas a region that declares no rectangles is
    // refused below.
    if (byteCount == 0)
        return Outline{};

    // Offsets from here on are relative to the region, past the four-byte count.
    const auto region = data.subspan(4);
    if (region.size() < kHeaderSize)
        return fail(why, "truncated region header");
    if (bytes::u32(region, 0) != kHeaderSize)
        return fail(why, "region header size is not 32");
    if (bytes::u32(region, 4) != kRectangleList)
        return fail(why, "region is not a rectangle list");
    const uint32_t count = bytes::u32(region, 8);
    const uint32_t rectBytes = bytes::u32(region, 12);
    if (count == 0)
        return fail(why, "region has no rectangles");
    // Multiplied in 64 bits: a count of 0x10000001 would wrap to 16 bytes in 32.
    if (static_cast<uint64_t>(count) * kRectSize != rectBytes)
        return fail(why, "rectangle bytes do not match the count");
    // With this exact fit the count is bounded by the data, so the reserve and the reads in the
    // loop are too.
    if (static_cast<uint64_t>(kHeaderSize) + rectBytes != region.size())
        return fail(why, "rectangles do not fill the region data");

    Outline outline;
    outline.bounds = rectAt(region, 16);
    if (!wellFormed(outline.bounds))
        return fail(why, "bounding rectangle out of range");

    outline.rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const OutlineRect r = rectAt(region, kHeaderSize + static_cast<size_t>(i) * kRectSize);
        if (!wellFormed(r))
            return fail(why, "rectangle empty or out of range");
        if (!inside(r, outline.bounds))
            return fail(why, "rectangle outside the bounds");
        if (!outline.rects.empty()) {
            const OutlineRect& previous = outline.rects.back();
            const bool sameBand = r.top == previous.top;
            // In the same band the bottom must match and the left must not precede the previous
            // right; a new band must start at or below the previous bottom. After left 0, top 0,
            // right 3, bottom 2, a rectangle with top 0, bottom 2 and left 5 passes, as does one
            // with top 2, but top 1 is refused.
            if (sameBand ? (r.bottom != previous.bottom || r.left < previous.right) : r.top < previous.bottom)
                return fail(why, "rectangles are not banded");
        }
        outline.rects.push_back(r);
    }
    return outline;
}

} // namespace chompalot
