// These read what the build embedded from assets/, so they hold once the
// asset generator's output is there.

#include "platform/pictures/embedded.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/outline.h"
#include "platform/pictures/picture_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace chompalot {
namespace {

using Spans = std::vector<std::pair<int, int>>;

TEST(EmbeddedAssets, AnUnknownNameIsEmpty)
{
    EXPECT_TRUE(embedded_asset("Im_Nothing.bmp").empty());
    EXPECT_TRUE(embedded_asset("").empty());
}

TEST(EmbeddedAssets, TheOutlineHasTheDevicesShape)
{
    const std::span<const uint8_t> stream = embedded_asset("outline.bin");
    ASSERT_EQ(stream.size(), 4u + 6240u);
    std::string why;
    const auto outline = read_outline(stream, &why);
    ASSERT_TRUE(outline) << why;

    EXPECT_EQ(outline->rects.size(), 388u);
    const OutlineCoverage c = coverage(*outline);
    EXPECT_EQ(c.bands, 272);
    EXPECT_EQ(c.pixels, 127797);
    EXPECT_EQ(outline->bounds, (OutlineRect{1, 0, 312, 578}));
    EXPECT_EQ(outline->rowSpans(0), (Spans{{123, 149}, {166, 168}, {169, 188}}));
    EXPECT_EQ(outline->rowSpans(577), (Spans{{103, 209}}));
    EXPECT_EQ(outline->rowSpans(568), (Spans{{53, 259}}));
}

TEST(EmbeddedAssets, TheLaunchersPhotographIsAlsoStoredAsTheDecodersPixels)
{
    const auto decoded = decode_jpeg_rgb32(embedded_asset("Im_Piccina.jpg"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, kPiccinaWidth);
    ASSERT_EQ(decoded->height, kPiccinaHeight);
    const std::span<const uint8_t> stored = embedded_asset("Im_Piccina.rgb32");
    ASSERT_EQ(stored.size(), decoded->pixels.size() * sizeof(uint32_t));
    EXPECT_EQ(std::memcmp(stored.data(), decoded->pixels.data(), stored.size()), 0);
}

TEST(EmbeddedAssets, EveryStoredPictureDecodesAtItsControlsSize)
{
    std::ostringstream problems;
    const PictureSet set = PictureSet::decode(embedded_asset, problems);
    EXPECT_EQ(problems.str(), "");

    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        const ControlInfo& info = controlInfo(id);
        int width = 0, height = 0;
        if (info.storedPicture == PictureKind::Photo) {
            const RgbImage* photo = set.photo(id);
            ASSERT_NE(photo, nullptr) << info.name;
            width = photo->width;
            height = photo->height;
        } else if (info.storedPicture == PictureKind::OneBit) {
            const OneBitPicture* picture = set.oneBit(id);
            ASSERT_NE(picture, nullptr) << info.name;
            width = picture->width;
            height = picture->height;
        } else {
            continue;
        }
        EXPECT_EQ(width, info.rect.width) << info.name;
        EXPECT_EQ(height, info.rect.height) << info.name;
    }
    EXPECT_EQ(set.piccina().width, 167);
    EXPECT_EQ(set.piccina().height, 122);
    EXPECT_EQ(set.foto().width, 252);
    EXPECT_EQ(set.foto().height, 84);
}

TEST(EmbeddedAssets, ThePupilIsSolidBlack)
{
    std::ostringstream problems;
    const PictureSet set = PictureSet::decode(embedded_asset, problems);
    const OneBitPicture* pupil = set.oneBit(ControlId::Im_Occhio2);
    ASSERT_NE(pupil, nullptr);
    for (int y = 0; y < pupil->height; ++y)
        for (int x = 0; x < pupil->width; ++x)
            EXPECT_TRUE(pupil->inkAt(x, y)) << x << "," << y;
}

// Each photograph is also drawn at two to four times its size for the
// zoomed windows: each block of zoom x zoom pixels averages to about the
// pixel it stands for, so nothing has moved. The differences lie along
// edges, most of them the ringing of the small pictures' own JPEG, so the
// small pictures that are all edge (the buttons, and the keys with their
// strong yellow) are allowed more. The device's photograph drawn one device
// pixel off differs twice as much as allowed.
struct ZoomedPhotoCase {
    const char* name;
    double meanDifference; // per channel, of 255
};

TEST(EmbeddedAssets, ZoomedPhotographsKeepTheLayout)
{
    const ZoomedPhotoCase cases[] = {{"Im_Base", 2.5},    {"Im_Piccina", 2.5}, {"Puls_GameA", 4.5},
                                     {"Puls_GameB", 4.5}, {"Puls_Time", 4.5},  {"Puls_Fire", 8.0},
                                     {"Puls_Left", 8.0},  {"Puls_Right", 8.0}, {"Im_Foto", 2.5}};
    for (const ZoomedPhotoCase& c : cases) {
        const auto small = decode_jpeg(embedded_asset(std::string(c.name) + ".jpg"));
        ASSERT_TRUE(small) << c.name;
        for (int zoom = 2; zoom <= 4; ++zoom) {
            const std::string file = std::string(c.name) + "@" + std::to_string(zoom) + "x.jpg";
            SCOPED_TRACE(file);
            const auto large = decode_jpeg(embedded_asset(file));
            ASSERT_TRUE(large);
            ASSERT_EQ(large->width, small->width * zoom);
            ASSERT_EQ(large->height, small->height * zoom);
            double difference = 0;
            for (int y = 0; y < small->height; ++y)
                for (int x = 0; x < small->width; ++x) {
                    int sum[3] = {0, 0, 0};
                    for (int dy = 0; dy < zoom; ++dy)
                        for (int dx = 0; dx < zoom; ++dx) {
                            const Rgb p = large->at(x * zoom + dx, y * zoom + dy);
                            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                        }
                    const Rgb p = small->at(x, y);
                    const int n = zoom * zoom;
                    difference += std::abs(sum[0] / n - p.r) + std::abs(sum[1] / n - p.g) + std::abs(sum[2] / n - p.b);
                }
            EXPECT_LT(difference / (3.0 * small->width * small->height), c.meanDifference);
        }
    }
}

// A band of rows, decoded with nothing kept of the rows above or below it,
// is the band of the whole decode, pixel for pixel: at the top, across the
// 16-row blocks that the half-size colour is smoothed over, and at the
// bottom, a band past the last row stopping there.
TEST(EmbeddedAssets, ABandOfRowsIsThatBandOfTheWholePhotograph)
{
    for (const char* file : {"Im_Base.jpg", "Im_Base@3x.jpg", "Puls_Fire.jpg"}) {
        SCOPED_TRACE(file);
        const std::span<const uint8_t> stream = embedded_asset(file);
        const auto whole = decode_jpeg_rgb32(stream);
        ASSERT_TRUE(whole);
        const int w = whole->width;
        const int h = whole->height;
        const std::pair<int, int> bands[] = {{0, 1}, {0, 16}, {15, 17}, {37, 80}, {h - 5, h}, {h - 3, h + 10}};
        for (const auto& [first, end] : bands) {
            SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(end));
            int next = first;
            const bool ok = decode_jpeg_rgb32_rows(stream, w, h, first, end, [&](int y, std::span<const uint32_t> row) {
                ASSERT_EQ(y, next++);
                ASSERT_EQ(row.size(), static_cast<size_t>(w));
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(row[static_cast<size_t>(x)], whole->pixels[static_cast<size_t>(y) * w + x]) << x << "," << y;
            });
            EXPECT_TRUE(ok);
            EXPECT_EQ(next, std::max(first, std::min(end, h)));
        }
    }
}

} // namespace
} // namespace chompalot
