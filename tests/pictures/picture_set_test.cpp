/*
 * Decodes picture sets from files held in memory and checks both the pictures that come out and
 * the problems written for the bad ones. A test fills files_, then decodes through a lookup by
 * name that gives an empty span for an absent file, and last searches the text in problems_. The
 * launcher's photograph has its own table of cases, read through PictureSource, to show which of
 * its two stored forms is used.
 */
#include "fixtures.h"
#include "platform/pictures/picture_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <sstream>

namespace chompalot {
namespace {

using test::Bytes;

// Matches by plain substring and keeps the order of the lines, so the size of the result tells how
// often a file was reported.
std::vector<std::string> linesWith(const std::string& text, const std::string& what)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos)
            found.push_back(line);
    return found;
}

// Google Test makes a new fixture for each test, so files and problems don't carry over from one
// test to the next. Within a test they do, and problems_ gathers the output of every decode.
class DecodePictureSet : public ::testing::Test {
protected:
    // Call this after files_ is filled: a file not yet there is looked up as absent. The spans
    // handed out view the bytes in files_, so the map must stay as it is while decoding runs.
    PictureSet decode()
    {
        return PictureSet::decode(
            [this](std::string_view name) -> std::span<const uint8_t> {
                // The map's default ordering compares std::string only, so the view has to be
                // copied into one for the search.
                const auto it = files_.find(std::string(name));
                return it == files_.end() ? std::span<const uint8_t>() : it->second;
            },
            problems_);
    }

    std::map<std::string, Bytes> files_;
    std::ostringstream problems_;
};

TEST_F(DecodePictureSet, ReadsEachControlsStoredPicture)
{
    // Seven wide and eight high, with ink only in the leftmost column. The checks below read the
    // bottom row, the first one stored in a bottom-up bitmap.
    files_["Im_Nota.bmp"] = test::makeBmp(std::vector<std::string>(8, "#......"));
    files_["Puls_GameB.jpg"] = test::encodeJpeg(RgbImage(32, 14, {10, 200, 10}));
    files_["Im_Foto.jpg"] = test::encodeJpeg(RgbImage(kFotoWidth, kFotoHeight));
    files_["outline.bin"] = test::makeOutline({{0, 0, 311, 578}}, {0, 0, 311, 578});
    const PictureSet set = decode();

    const OneBitPicture* nota = set.oneBit(ControlId::Im_Nota);
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(nota->inkAt(0, 7));
    EXPECT_FALSE(nota->inkAt(1, 7));
    // A control with a one-bit picture has no photograph: the other accessor gives null rather
    // than an empty image.
    EXPECT_EQ(set.photo(ControlId::Im_Nota), nullptr);

    const RgbImage* button = set.photo(ControlId::Puls_GameB);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width, 32);
    EXPECT_EQ(button->height, 14);

    EXPECT_EQ(set.foto().width, kFotoWidth);
    EXPECT_TRUE(set.outline().hasRegion());
    // Most files are absent here and may be reported, so only the lines about the supplied ones
    // are checked, not the whole text.
    EXPECT_TRUE(linesWith(problems_.str(), "Im_Nota").empty());
    EXPECT_TRUE(linesWith(problems_.str(), "outline").empty());
}

TEST_F(DecodePictureSet, ReportsEachBadPictureOnOneLineAndLeavesItEmpty)
{
    // Each file is bad in its own way: bytes that are no JPEG, a readable bitmap 8 wide where the
    // control's picture is 7, a photograph one row too high, and an outline missing its last byte.
    files_["Im_Base.jpg"] = Bytes(100, 0x5A);
    files_["Im_Campana.bmp"] = test::makeBmp(std::vector<std::string>(8, "#......."));
    files_["Im_Piccina.jpg"] = test::encodeJpeg(RgbImage(kPiccinaWidth, kPiccinaHeight + 1));
    Bytes outline = test::makeOutline({{0, 0, 10, 10}}, {0, 0, 10, 10});
    outline.pop_back();
    files_["outline.bin"] = outline;
    const PictureSet set = decode();
    const std::string problems = problems_.str();

    EXPECT_EQ(set.photo(ControlId::Im_Base), nullptr);
    EXPECT_EQ(set.oneBit(ControlId::Im_Campana), nullptr);
    EXPECT_EQ(set.oneBit(ControlId::Im_GameA), nullptr);
    EXPECT_TRUE(set.piccina().empty());
    EXPECT_FALSE(set.outline().hasRegion());

    // The list mixes damaged files with absent ones such as Im_GameA.bmp; both kinds must give
    // exactly one line.
    for (const char* file : {"Im_Base.jpg", "Im_Campana.bmp", "Im_Piccina.jpg", "Im_GameA.bmp", "Puls_Fire.jpg",
                             "Im_Num9S.bmp", "Im_Foto.jpg", "outline.bin"})
        EXPECT_EQ(linesWith(problems, file).size(), 1u) << file << " in:\n" << problems;
    // For a wrong size the line must also give the size that was found.
    const auto campana = linesWith(problems, "Im_Campana.bmp");
    ASSERT_EQ(campana.size(), 1u);
    EXPECT_NE(campana[0].find("8 x 8"), std::string::npos) << campana[0];

    // Controls that store no picture are never looked for.
    for (const char* name : {"Puls_Set", "Im_NumPos1", "Im_Miss2", "Im_BaseTop"})
        EXPECT_TRUE(linesWith(problems, name).empty()) << name;
}

// The launcher's photograph as the program takes it: the build's pixels when
// they are of its size, else the photograph decoded, its problem reported.
TEST_F(DecodePictureSet, TheLaunchersPhotographComesFromItsPixelsOfItsSizeOnly)
{
    const Rgb jpegColour{200, 40, 40};
    // Static, so that the lambda below can take its address without capturing it.
    static constexpr uint32_t kStored = 0xFF123456;
    const Rgb kStoredColour{0x12, 0x34, 0x56};
    constexpr std::size_t kPixels = std::size_t{kPiccinaWidth} * kPiccinaHeight;
    const auto pixelsOf = [](std::size_t count) {
        Bytes bytes(count * 4);
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(bytes.data() + i * 4, &kStored, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        bool jpeg;
        // Without a value the file is absent; an empty value stores a file of no bytes. The lookup
        // returns an empty span for both.
        std::optional<Bytes> pixels;
        std::optional<Rgb> expected; // nullopt: no photograph
        bool reported;
    };
    // The stored pixels and the JPEG have different colours, so the colour that comes out tells
    // which one was used. Pixels of the wrong size are passed over without a complaint about the
    // JPEG, as long as that one decodes.
    const Case cases[] = {
        {"pixels of its size", true, pixelsOf(kPixels), kStoredColour, false},
        {"pixels without a photograph", false, pixelsOf(kPixels), kStoredColour, false},
        {"one pixel short", true, pixelsOf(kPixels - 1), jpegColour, false},
        {"no pixels", true, std::nullopt, jpegColour, false},
        {"empty pixels, no photograph", false, Bytes{}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The cases share one fixture: without clearing, an earlier case's photograph would still
        // be found by a case that has none, and its problems would be counted again.
        files_.clear();
        problems_.str("");
        if (c.jpeg)
            files_["Im_Piccina.jpg"] = test::encodeJpeg(RgbImage(kPiccinaWidth, kPiccinaHeight, jpegColour));
        if (c.pixels)
            files_["Im_Piccina.rgb32"] = *c.pixels;
        const PictureSource source(
            [this](std::string_view name) -> std::span<const uint8_t> {
                const auto it = files_.find(std::string(name));
                return it == files_.end() ? std::span<const uint8_t>() : it->second;
            },
            problems_);
        const Rgb32Image photo = source.piccina();
        if (!c.expected) {
            EXPECT_TRUE(photo.empty()) << c.what;
        } else {
            ASSERT_EQ(photo.width, kPiccinaWidth) << c.what;
            ASSERT_EQ(photo.height, kPiccinaHeight) << c.what;
            // A flat colour comes out of the encoder and decoder within a step.
            const Rgb expected = *c.expected;
            // One pixel from the middle stands for the whole picture, which is a single flat
            // colour in every case.
            const Rgb got = photo.at(kPiccinaWidth / 2, kPiccinaHeight / 2);
            EXPECT_NEAR(got.r, expected.r, 2) << c.what;
            EXPECT_NEAR(got.g, expected.g, 2) << c.what;
            EXPECT_NEAR(got.b, expected.b, 2) << c.what;
        }
        EXPECT_EQ(!linesWith(problems_.str(), "Im_Piccina.jpg").empty(), c.reported) << c.what << ": " << problems_.str();
    }
}

} // namespace
} // namespace chompalot
