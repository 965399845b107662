/*
 * Checks that the outline reader accepts well-formed streams and refuses malformed ones with a
 * reason. Most tests start from one small valid outline, turn it into a stream with makeOutline
 * and vary the length, the header fields or the rectangles. The accepted streams are also measured
 * through coverage, rowSpans and contains, which treat right and bottom edges as exclusive.
 */
#include "fixtures.h"
#include "platform/pictures/outline.h"

#include <gtest/gtest.h>

namespace chompalot {
namespace {

using test::Bytes;
using test::makeOutline;
using test::OutlineFields;
using Spans = std::vector<std::pair<int, int>>;

// Two bands: row 0 with two spans, rows 1 and 2 with one.
const std::vector<OutlineRect> kRects = {{2, 0, 5, 1}, {7, 0, 9, 1}, {1, 1, 10, 3}};
const OutlineRect kBounds = {1, 0, 10, 3};

TEST(ReadOutline, ReadsTheRectanglesAndBounds)
{
    std::string why;
    const auto outline = read_outline(makeOutline(kRects, kBounds), &why);
    ASSERT_TRUE(outline) << why;
    EXPECT_TRUE(outline->hasRegion());
    EXPECT_EQ(outline->rects, kRects);
    EXPECT_EQ(outline->bounds, kBounds);

    const OutlineCoverage c = coverage(*outline);
    EXPECT_EQ(c.bands, 2);
    // The first two rectangles are one row high and 3 and 2 wide; the third is 9 wide over two
    // rows, giving 23 in all.
    EXPECT_EQ(c.pixels, 3 + 2 + 18);

    EXPECT_EQ(outline->rowSpans(0), (Spans{{2, 5}, {7, 9}}));
    EXPECT_EQ(outline->rowSpans(2), (Spans{{1, 10}}));
    EXPECT_TRUE(outline->rowSpans(3).empty());
    EXPECT_TRUE(outline->contains(2, 0));
    EXPECT_FALSE(outline->contains(5, 0)); // right edges are exclusive
    EXPECT_FALSE(outline->contains(1, 3)); // and so are bottom edges
}

TEST(ReadOutline, AZeroByteCountIsNoRegion)
{
    const Bytes none = {0, 0, 0, 0};
    const auto outline = read_outline(none);
    ASSERT_TRUE(outline);
    EXPECT_FALSE(outline->hasRegion());
    EXPECT_EQ(coverage(*outline).pixels, 0);

    // The zero count must be the whole stream: one byte after it is an error, not something to
    // ignore.
    const Bytes trailing = {0, 0, 0, 0, 0};
    EXPECT_FALSE(read_outline(trailing));
}

TEST(ReadOutline, RejectsEveryTruncation)
{
    const Bytes stream = makeOutline(kRects, kBounds);
    // The stream is 4 + 80 bytes, so this tries lengths 0 to 83. The first four cut into the byte
    // count itself, the others leave fewer bytes than it promises.
    for (size_t size = 0; size < stream.size(); ++size)
        EXPECT_FALSE(read_outline(std::span(stream).first(size))) << size << " bytes";
}

TEST(ReadOutline, RejectsWrongHeaderFields)
{
    // A 32-byte header and the three rectangles of kRects make 80 bytes.
    const uint32_t regionSize = 32 + 16 * 3;
    struct Case {
        const char* name;
        OutlineFields fields;
    };
    // Fields not named keep their true values, so each case disagrees with the data only where it
    // says. The overflowing count is chosen so that 0x10000003 × 16 wraps to 48 in 32 bits, just
    // the true size of the data; a reader multiplying in 32 bits would accept it. A count of 4
    // with 64 data bytes agrees with itself but not with the stream.
    const std::vector<Case> cases = {
        {"byte count too small", {.byteCount = regionSize - 16}},
        {"byte count too large", {.byteCount = regionSize + 1}},
        {"byte count huge", {.byteCount = 0xFFFFFFFF}},
        {"header size", {.headerSize = 40}},
        {"type", {.type = 2}},
        {"count above the data", {.count = 4}},
        {"count below the data", {.count = 2}},
        {"count overflowing the data bytes", {.count = 0x10000003, .rectBytes = 48}},
        {"data bytes not 16 a rectangle", {.rectBytes = 47}},
        {"count and data bytes beyond the stream", {.count = 4, .rectBytes = 64}},
        {"no rectangles", {.count = 0, .rectBytes = 0}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(read_outline(makeOutline(kRects, kBounds, c.fields), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ReadOutline, RejectsBadRectangles)
{
    constexpr int32_t far = kMaxOutlineCoordinate + 1;
    struct Case {
        const char* name;
        std::vector<OutlineRect> rects;
        OutlineRect bounds;
    };
    // Where a coordinate is out of range the bounds are stretched to include it, so that lying
    // outside the bounds can't be the cause of the refusal. Within a band the rectangles share top
    // and bottom and run left to right without overlap: 4 starts before the previous right edge of
    // 5. A following band may not start above the previous bottom, as top 1 does after bottom 2.
    const std::vector<Case> cases = {
        {"empty rectangle", {{2, 0, 2, 1}}, kBounds},
        {"upside-down rectangle", {{2, 1, 5, 0}}, kBounds},
        {"outside the bounds", {{0, 0, 5, 1}}, kBounds},
        {"coordinate out of range", {{2, 0, far, 1}}, {1, 0, far, 3}},
        {"negative coordinate out of range", {{-far, 0, 5, 1}}, {-far, 0, 10, 3}},
        {"empty bounds", {{2, 0, 5, 1}}, {1, 0, 1, 3}},
        {"overlap within a band", {{2, 0, 5, 1}, {4, 0, 9, 1}}, kBounds},
        {"band unsorted by left", {{7, 0, 9, 1}, {2, 0, 5, 1}}, kBounds},
        {"band of unequal heights", {{2, 0, 5, 1}, {7, 0, 9, 2}}, kBounds},
        {"bands overlapping", {{2, 0, 5, 2}, {1, 1, 10, 3}}, kBounds},
        {"bands unsorted by top", {{1, 1, 10, 3}, {2, 0, 5, 1}}, kBounds},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(read_outline(makeOutline(c.rects, c.bounds), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ReadOutline, AcceptsTheLimitsOfTheCoordinateRange)
{
    constexpr int32_t m = kMaxOutlineCoordinate;
    const std::vector<OutlineRect> rects = {{-m, -m, m, m}};
    const auto outline = read_outline(makeOutline(rects, {-m, -m, m, m}));
    ASSERT_TRUE(outline);
    // The left factor is 64 bits wide, so the product is too, and the expected area can't overflow
    // an int.
    EXPECT_EQ(coverage(*outline).pixels, int64_t{2 * m} * (2 * m));
}

} // namespace
} // namespace chompalot
