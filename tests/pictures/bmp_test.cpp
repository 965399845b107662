/*
 * Checks read_bmp, which turns the bytes of a one-bit BMP file into a picture of ink flags, or
 * into nothing plus a reason. The tests build a sound file from rows of text with makeBmp, and
 * some then alter header fields or bytes in place. Accepted pictures are mostly turned back into
 * text by inkRows and compared with the rows expected.
 */
#include "fixtures.h"
#include "platform/pictures/bmp.h"

#include <gtest/gtest.h>

#include <functional>

namespace chompalot {
namespace {

using test::Bytes;
using test::makeBmp;
using test::putU16;
using test::putU32;
namespace field = test::bmp;

// Ink flags as text, top row first, in the notation of makeBmp.
std::vector<std::string> inkRows(const OneBitPicture& p)
{
    // Rows get their number and length from the picture, so comparing them checks its size as
    // well.
    std::vector<std::string> rows(p.height, std::string(p.width, '.'));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.inkAt(x, y))
                rows[y][x] = '#';
    return rows;
}

// Flipping or mirroring this shape changes it, and the ink in column 9 lies in a row's second
// byte. Its 10 pixels take two bytes a row, padded to four, so the three rows fill 12 bytes.
const std::vector<std::string> kArrow = {
    "#.........",
    "##........",
    "###......#",
};

TEST(ReadBmp, ReadsBottomUpAndTopDownRowsTopRowFirst)
{
    for (bool topDown : {false, true}) {
        const Bytes file = makeBmp(kArrow, topDown);
        std::string why;
        const auto picture = read_bmp(file, &why);
        ASSERT_TRUE(picture) << why;
        EXPECT_EQ(picture->width, 10);
        // A top-down file stores its height as a negative number; the picture's height is positive
        // either way.
        EXPECT_EQ(picture->height, 3);
        EXPECT_EQ(inkRows(*picture), kArrow) << "top-down " << topDown;
    }
}

TEST(ReadBmp, RowsArePaddedToFourBytes)
{
    // 33 pixels need five bytes a row, stored in eight.
    std::vector<std::string> rows = {std::string(32, '.') + "#", "#" + std::string(32, '.')};
    // The ink sits in the last pixel of one row and the first of the next. A reader stepping five
    // bytes instead of eight would take the second row from padding.
    const auto picture = read_bmp(makeBmp(rows));
    ASSERT_TRUE(picture);
    EXPECT_EQ(inkRows(*picture), rows);
}

TEST(ReadBmp, InkIsWhicheverEntryIsBlack)
{
    struct Case {
        const char* name;
        std::array<uint32_t, 2> palette;
        std::vector<std::string> expected;
    };
    // The '#' pixels point at palette entry 0 and the '.' pixels at entry 1, so swapping the
    // colours swaps the ink. Black must be exact: 0x010000 gives no ink. With two black entries
    // every pixel is ink.
    const std::vector<Case> cases = {
        {"standard", {0x000000, 0xFFFFFF}, {"#.", ".#"}},
        {"swapped", {0xFFFFFF, 0x000000}, {".#", "#."}},
        {"no black", {0x010000, 0xFFFFFF}, {"..", ".."}},
        {"both black", {0x000000, 0x000000}, {"##", "##"}},
    };
    for (const Case& c : cases) {
        const auto picture = read_bmp(makeBmp({"#.", ".#"}, false, c.palette));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(inkRows(*picture), c.expected) << c.name;
    }
}

TEST(ReadBmp, AcceptsAColourCountOfTwo)
{
    Bytes file = makeBmp(kArrow);
    // Two is the whole palette of a one-bit picture; counts of 1 and 256 are refused further down.
    putU32(file, field::kColoursUsed, 2);
    EXPECT_TRUE(read_bmp(file));
}

TEST(ReadBmp, RejectsEveryTruncation)
{
    const Bytes file = makeBmp(kArrow);
    // The longest cut lacks just the final byte, which is row padding, and is refused too: the
    // last row must be there in full.
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(read_bmp(std::span(file).first(size))) << size << " bytes";
}

TEST(ReadBmp, RejectsMalformedHeaders)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Each case damages one field of a sound file, so the refusal can be put down to it. Height 4
    // needs 16 bytes of pixels where 12 exist. Width 33 needs eight bytes a row, 24 in all, while
    // 32 would still fit in four. Height 0x80000000 has no positive counterpart in 32 bits, and an
    // offset of 0xFFFFFFFF wraps round if a size is added to it in 32 bits.
    const std::vector<Case> cases = {
        {"magic", [](Bytes& b) { b[1] = 'A'; }},
        {"core header", [](Bytes& b) { putU32(b, field::kInfoSize, 12); }},
        {"version 5 header", [](Bytes& b) { putU32(b, field::kInfoSize, 124); }},
        {"planes", [](Bytes& b) { putU16(b, field::kPlanes, 2); }},
        {"4 bits", [](Bytes& b) { putU16(b, field::kBitCount, 4); }},
        {"8 bits", [](Bytes& b) { putU16(b, field::kBitCount, 8); }},
        {"24 bits", [](Bytes& b) { putU16(b, field::kBitCount, 24); }},
        {"RLE8", [](Bytes& b) { putU32(b, field::kCompression, 1); }},
        {"RLE4", [](Bytes& b) { putU32(b, field::kCompression, 2); }},
        {"bit fields", [](Bytes& b) { putU32(b, field::kCompression, 3); }},
        {"one colour", [](Bytes& b) { putU32(b, field::kColoursUsed, 1); }},
        {"256 colours", [](Bytes& b) { putU32(b, field::kColoursUsed, 256); }},
        {"zero width", [](Bytes& b) { putU32(b, field::kWidth, 0); }},
        {"negative width", [](Bytes& b) { putU32(b, field::kWidth, static_cast<uint32_t>(-10)); }},
        {"zero height", [](Bytes& b) { putU32(b, field::kHeight, 0); }},
        {"most negative height", [](Bytes& b) { putU32(b, field::kHeight, 0x80000000u); }},
        {"huge width", [](Bytes& b) { putU32(b, field::kWidth, 0x7FFFFFFF); }},
        {"huge height", [](Bytes& b) { putU32(b, field::kHeight, 0x7FFFFFFF); }},
        {"too wide", [](Bytes& b) { putU32(b, field::kWidth, kMaxBmpSide + 1); }},
        {"too tall top-down", [](Bytes& b) { putU32(b, field::kHeight, static_cast<uint32_t>(-(kMaxBmpSide + 1))); }},
        {"taller than its data", [](Bytes& b) { putU32(b, field::kHeight, 4); }},
        {"wider than its data", [](Bytes& b) { putU32(b, field::kWidth, 33); }},
        {"pixels inside the headers", [](Bytes& b) { putU32(b, field::kPixelOffset, 14); }},
        {"pixels past the end", [](Bytes& b) { putU32(b, field::kPixelOffset, static_cast<uint32_t>(b.size())); }},
        {"pixel offset overflow", [](Bytes& b) { putU32(b, field::kPixelOffset, 0xFFFFFFFF); }},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so that damage does not add up.
        Bytes file = makeBmp(kArrow);
        c.damage(file);
        std::string why;
        EXPECT_FALSE(read_bmp(file, &why)) << c.name;
        // A refusal must also give its reason.
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ReadBmp, PixelsMayStartAfterAGap)
{
    Bytes file = makeBmp(kArrow);
    // The headers end at byte 62: 14 for the file header, 40 for the info header and 8 for two
    // palette entries. The four bytes put in there move the pixels to 66, and if they were read as
    // pixels they would show as stripes.
    file.insert(file.begin() + 62, {0xAA, 0xAA, 0xAA, 0xAA});
    putU32(file, field::kPixelOffset, 66);
    const auto picture = read_bmp(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(inkRows(*picture), kArrow);
}

} // namespace
} // namespace chompalot
