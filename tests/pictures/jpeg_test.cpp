#include "fixtures.h"
#include "platform/pictures/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace chompalot {
namespace {

using test::Bytes;

// Left half red, right half blue, at a size that is no whole number of the
// 16 × 16 blocks of half-resolution chroma.
RgbImage twoColours()
{
    RgbImage image(21, 11);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(x, y, x < 10 ? Rgb{220, 30, 30} : Rgb{30, 30, 220});
    return image;
}

bool near(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

// Where a marker's two bytes start, or npos.
size_t findMarker(const Bytes& b, uint8_t code)
{
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code)
            return i;
    return std::string::npos;
}

TEST(DecodeJpeg, DecodesToRgb)
{
    std::string why;
    const auto image = decode_jpeg(test::encodeJpeg(twoColours()), &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 21);
    EXPECT_EQ(image->height, 11);
    EXPECT_EQ(image->pixels.size(), 21u * 11u * 3u);
    EXPECT_TRUE(near(image->at(2, 5), {220, 30, 30}));
    EXPECT_TRUE(near(image->at(18, 5), {30, 30, 220}));
    EXPECT_TRUE(near(image->at(20, 10), {30, 30, 220}));
}

// What a window adopts as it is: each pixel the same colour as in the 3-byte
// decode, as one opaque word 0xffRRGGBB.
TEST(DecodeJpeg, DecodesTo32BitPixelsOfTheSameColours)
{
    const Bytes stream = test::encodeJpeg(twoColours());
    const auto rgb = decode_jpeg(stream);
    std::string why;
    const auto words = decode_jpeg_rgb32(stream, &why);
    ASSERT_TRUE(rgb);
    ASSERT_TRUE(words) << why;
    ASSERT_EQ(words->width, 21);
    ASSERT_EQ(words->height, 11);
    ASSERT_EQ(words->pixels.size(), 21u * 11u);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 21; ++x) {
            const Rgb c = rgb->at(x, y);
            EXPECT_EQ(words->pixels[static_cast<size_t>(y) * 21 + x],
                      0xff000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b)
                << x << "," << y;
        }
}

TEST(DecodeJpeg, RejectsTruncatedStreams)
{
    const Bytes whole = test::encodeJpeg(twoColours());
    // Up to half the entropy-coded data gone, or only the end-of-image
    // marker: libjpeg makes up the rest and warns.
    for (size_t cut : {whole.size() / 2, whole.size() - 10, whole.size() - 2}) {
        std::string why;
        EXPECT_FALSE(decode_jpeg(std::span(whole).first(cut), &why)) << cut << " of " << whole.size();
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(decode_jpeg_rgb32(std::span(whole).first(cut))) << cut << " of " << whole.size();
    }
}

// A band is refused before any row for a photograph of another size than the
// one asked for, and at the damage for a truncated one.
TEST(DecodeJpeg, ABandIsRefusedForAnotherSizeOrATruncatedStream)
{
    const Bytes whole = test::encodeJpeg(twoColours());
    int rows = 0;
    const auto count = [&](int, std::span<const uint32_t>) { ++rows; };
    EXPECT_TRUE(decode_jpeg_rgb32_rows(whole, 21, 11, 0, 11, count));
    EXPECT_EQ(rows, 11);
    for (const auto& [w, h] : {std::pair{20, 11}, std::pair{21, 12}}) {
        rows = 0;
        EXPECT_FALSE(decode_jpeg_rgb32_rows(whole, w, h, 0, 11, count)) << w << " x " << h;
        EXPECT_EQ(rows, 0);
    }
    EXPECT_FALSE(decode_jpeg_rgb32_rows(std::span(whole).first(whole.size() / 2), 21, 11, 0, 11, count));
    EXPECT_FALSE(decode_jpeg_rgb32_rows({}, 21, 11, 0, 11, count));
}

TEST(DecodeJpeg, RejectsWhatIsNoJpeg)
{
    Bytes garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    const Bytes startOnly = {0xFF, 0xD8};
    Bytes bmpLike = test::makeBmp({"#."});

    for (const Bytes& b : {Bytes{}, garbage, startOnly, bmpLike})
        EXPECT_FALSE(decode_jpeg(b)) << b.size() << " bytes";
}

TEST(DecodeJpeg, RejectsDamagedEntropyData)
{
    Bytes damaged = test::encodeJpeg(twoColours());
    const size_t scan = findMarker(damaged, 0xDA);
    ASSERT_NE(scan, std::string::npos);
    // A restart marker where none is expected is a corrupt-data warning.
    damaged[scan + 20] = 0xFF;
    damaged[scan + 21] = 0xD3;
    EXPECT_FALSE(decode_jpeg(damaged));
}

TEST(DecodeJpeg, RefusesHugeDimensions)
{
    Bytes huge = test::encodeJpeg(twoColours());
    const size_t frame = findMarker(huge, 0xC0);
    ASSERT_NE(frame, std::string::npos);
    // Height and width are big-endian after the length and the precision.
    const uint16_t side = kMaxJpegSide + 1;
    for (size_t at : {frame + 5, frame + 7}) {
        Bytes b = huge;
        b[at] = static_cast<uint8_t>(side >> 8);
        b[at + 1] = static_cast<uint8_t>(side);
        std::string why;
        EXPECT_FALSE(decode_jpeg(b, &why));
        EXPECT_NE(why.find("out of range"), std::string::npos) << why;
    }
}

} // namespace
} // namespace chompalot
