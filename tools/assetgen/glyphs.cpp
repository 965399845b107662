/*
 * Draws the digits 0 to 9 as one-bit pictures in two sizes. A layout gives each pixel the letter
 * of its segment, a second table lists the letters lit for each digit, and one template sets the
 * pixels whose letter is in that list.
 */
#include "tools/assetgen/glyphs.h"

#include "tools/assetgen/art_checks.h"

#include <array>
#include <string_view>

namespace chompalot::assetgen {

namespace {

// Each letter marks the pixels of one segment: a top, b upper right,
// c lower right, d bottom, e lower left, f upper left, g middle.
constexpr std::array<std::string_view, 17> kLargeLayout = {
    "..aaaaaaaa..",
    "...aaaaaa...",
    "f..........b",
    "ff........bb",
    "ff........bb",
    "ff........bb",
    "ff........bb",
    "f..gggggg..b",
    "..gggggggg..",
    "e..gggggg..c",
    "ee........cc",
    "ee........cc",
    "ee........cc",
    "ee........cc",
    "e..........c",
    "...dddddd...",
    "..dddddddd..",
};

constexpr std::array<std::string_view, 14> kSmallLayout = {
    ".aaaaaa.",
    "..aaaa..",
    "f......b",
    "ff....bb",
    "ff....bb",
    "f......b",
    "..gggg..",
    "..gggg..",
    "e......c",
    "ee....cc",
    "ee....cc",
    "e......c",
    "..dddd..",
    ".dddddd.",
};

// Indexed by the digit: 6 keeps its top bar a and 9 its bottom bar d, while 7 leaves f dark.
constexpr std::array<std::string_view, 10> kSegmentsLit = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg",
};

template <size_t Rows>
Bitmap sevenSegment(const std::array<std::string_view, Rows>& layout, int digit)
{
    // This must come before the digit indexes the table, which does no bounds check of its own.
    require(digit >= 0 && digit <= 9, "a digit is 0 to 9");
    // The width is taken from the first row, so no row of a layout may be longer.
    Bitmap out(static_cast<int>(layout[0].size()), static_cast<int>(Rows));
    for (size_t y = 0; y < Rows; ++y)
        for (size_t x = 0; x < layout[y].size(); ++x)
            if (layout[y][x] != '.' && kSegmentsLit[digit].find(layout[y][x]) != std::string_view::npos)
                out.set(static_cast<int>(x), static_cast<int>(y));
    return out;
}

} // namespace

Bitmap largeDigit(int digit) { return sevenSegment(kLargeLayout, digit); }

Bitmap smallDigit(int digit) { return sevenSegment(kSmallLayout, digit); }

} // namespace chompalot::assetgen
