#include <gtest/gtest.h>

#include "shell/zoom.h"
#include "testing/world.h"

namespace chompalot {
namespace {

TEST(Zoom, IsAWholeNumberFromOneToFour)
{
    const struct {
        const char* text;
        std::optional<int> zoom;
    } cases[] = {
        {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
        {"0", std::nullopt}, {"5", std::nullopt}, {"9", std::nullopt}, {"-3", std::nullopt}, {"100", std::nullopt},
        {"x", std::nullopt}, {"abc", std::nullopt}, {"2.5", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomFromText(c.text), c.zoom) << '"' << c.text << '"';
}

TEST(Zoom, AStoredValueThatIsNoZoomReadsAsNotChosen)
{
    testing::MemoryStore store;
    EXPECT_EQ(storedZoom(store), std::nullopt);
    for (const char* text : {"abc", "-3", "100", "0", ""}) {
        store.values["Zoom"] = text;
        EXPECT_EQ(storedZoom(store), std::nullopt) << '"' << text << '"';
    }
    storeZoom(store, 3);
    EXPECT_EQ(store.writes.back(), "Zoom=3");
    EXPECT_EQ(storedZoom(store), 3);
}

// The device is 578 pixels tall: at zoom z it needs 578 z rows of screen.
TEST(Zoom, TheDesktopsScaleIsRoundedAndLoweredUntilTheDeviceFits)
{
    const struct {
        double scale;
        int screenHeight;
        int zoom;
    } cases[] = {
        {1.0, 768, 1},   {0.4, 768, 1},   {1.49, 2160, 1}, {1.5, 2160, 2}, {2.0, 1156, 2},
        {2.0, 1155, 1},  {2.0, 768, 1},   {3.0, 1734, 3},  {3.0, 1733, 2}, {4.0, 2312, 4},
        {4.0, 2311, 3},  {6.0, 4320, 4},  {2.0, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopZoom(c.scale, c.screenHeight), c.zoom) << c.scale << " on " << c.screenHeight << " rows";
}

TEST(Zoom, TheCommandLineOverridesTheChoiceWhichOverridesTheDesktop)
{
    EXPECT_EQ(startZoom(2, 3, 4), 2);
    EXPECT_EQ(startZoom(std::nullopt, 3, 4), 3);
    EXPECT_EQ(startZoom(std::nullopt, std::nullopt, 4), 4);
}

} // namespace
} // namespace chompalot
