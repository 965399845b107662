// These read what the build embedded from assets/, so they hold once the
// asset generator's output is there.

#include "shell/pictures/embedded.h"
#include "shell/pictures/outline.h"
#include "shell/pictures/picture_set.h"

#include <gtest/gtest.h>

#include <sstream>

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

} // namespace
} // namespace chompalot
