#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace chompalot {

// Right and bottom edges are exclusive.
struct OutlineRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const OutlineRect&) const = default;
};

// Coordinates of a stored outline stay within ±kMaxOutlineCoordinate; a
// window is a few hundred pixels, so anything larger is damage.
inline constexpr int32_t kMaxOutlineCoordinate = 1 << 20;

// The shape the device window is cut to: banded rectangles, sorted by top,
// each band's rectangles sharing top and bottom and sorted by left without
// overlapping. No rectangles means no outline: the window keeps its
// rectangle.
struct Outline {
    std::vector<OutlineRect> rects;
    OutlineRect bounds;

    bool hasRegion() const { return !rects.empty(); }
    bool contains(int x, int y) const;
    // The covered spans of one pixel row, left to right, as (left, right).
    std::vector<std::pair<int, int>> rowSpans(int y) const;
};

struct OutlineCoverage {
    int bands = 0;
    int64_t pixels = 0;
};

OutlineCoverage coverage(const Outline& outline);

// Reads the stored outline: a 4-byte little-endian byte count N (0: no
// outline), then N bytes of region data, a 32-byte header (its size 32, type 1
// for a rectangle list, the rectangle count, the rectangle bytes 16 × count,
// the bounding rectangle) followed by the rectangles as left, top, right,
// bottom, signed 32-bit. The stream must be exactly 4 + N bytes, every
// rectangle non-empty, inside the bounds and banded. Anything else gives
// nullopt and, when `why` is given, a short reason.
std::optional<Outline> read_outline(std::span<const uint8_t> data, std::string* why = nullptr);

} // namespace chompalot
