/*
 * Checks how the zoom is read, stored, fitted to the screen and chosen at the start. The fitting
 * tests use rooms that match the need to the pixel or miss it by one, so a wrong comparison or
 * size shows at once.
 */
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
        // The text goes straight into the store, past storeZoom, so the reader meets values that
        // it has to reject by itself.
        store.values["Zoom"] = text;
        EXPECT_EQ(storedZoom(store), std::nullopt) << '"' << text << '"';
    }
    storeZoom(store, 3);
    EXPECT_EQ(store.writes.back(), "Zoom=3");
    EXPECT_EQ(storedZoom(store), 3);
}

// At zoom z the device needs 311 z × 578 z pixels of room, and the launcher
// 255 z × 337 z, which the device's size covers.
TEST(Zoom, AZoomFitsWhenTheDeviceAndTheLauncherFitTheRoom)
{
    // Width and height must both suffice. Zoom 2 needs 622 × 1156, so 1155 rows fail however wide
    // the room is, and 621 columns fail however high.
    const struct {
        int zoom;
        ScreenRoom room;
        bool fits;
    } cases[] = {
        {1, {311, 578}, true},   {1, {310, 578}, false},  {1, {311, 577}, false},  {2, {622, 1156}, true},
        {2, {1920, 1155}, false}, {2, {621, 2000}, false}, {3, {1920, 1200}, false}, {3, {933, 1734}, true},
        {4, {1244, 2312}, true},  {4, {3840, 2160}, false}, {1, {1024, 768}, true},  {2, {1024, 768}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomFits(c.zoom, c.room), c.fits) << c.zoom << " in " << c.room.width << " x " << c.room.height;
}

TEST(Zoom, AZoomThatDoesNotFitIsLoweredToTheLargestThatDoes)
{
    // In 1920 × 1200, zoom 4 needs 2312 rows and zoom 3 needs 1734, but zoom 2 only 1156, so 2 is
    // the result. A smaller wish is never raised, and 1 is the floor even in 200 × 200, where it
    // does not fit.
    const struct {
        int wanted;
        ScreenRoom room;
        int zoom;
    } cases[] = {
        {4, {1024, 768}, 1}, {4, {1920, 1200}, 2}, {3, {1920, 1200}, 2}, {2, {1920, 1200}, 2},
        {4, {3840, 2160}, 3}, {4, {1244, 2312}, 4}, {2, {1233, 1155}, 1}, {3, {200, 200}, 1},
        {1, {1920, 1200}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedZoom(c.wanted, c.room), c.zoom) << c.wanted << " in " << c.room.width << " x " << c.room.height;
}

// The desktop's scale rounded, then fitted by the same rule; a screen narrow
// for its height lowers it too.
TEST(Zoom, TheDesktopsScaleIsRoundedAndLoweredUntilItFits)
{
    // 1.49 rounds to 1 and 1.5 to 2. A scale of 0.4 rounds to 0 and is raised to 1. At 6.0 the
    // room would hold six times the size, 1866 × 3468, so it is the upper limit that gives 4.
    const struct {
        double scale;
        ScreenRoom room;
        int zoom;
    } cases[] = {
        {1.0, {1024, 768}, 1},  {0.4, {1024, 768}, 1},  {1.49, {3840, 2160}, 1}, {1.5, {3840, 2160}, 2},
        {2.0, {1920, 1156}, 2}, {2.0, {1920, 1155}, 1}, {2.0, {621, 1600}, 1},   {3.0, {1920, 1734}, 3},
        {3.0, {1920, 1733}, 2}, {4.0, {1244, 2312}, 4}, {4.0, {1243, 2312}, 3},  {6.0, {4000, 4320}, 4},
        {2.0, {100, 100}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopZoom(c.scale, c.room), c.zoom)
            << c.scale << " on " << c.room.width << " x " << c.room.height;
}

TEST(Zoom, TheCommandLineOverridesTheChoiceWhichOverridesTheDesktop)
{
    // The arguments stand in order of rank, and the first one present wins; the desktop's zoom is
    // a plain number, so there is always a result.
    EXPECT_EQ(startZoom(2, 3, 4), 2);
    EXPECT_EQ(startZoom(std::nullopt, 3, 4), 3);
    EXPECT_EQ(startZoom(std::nullopt, std::nullopt, 4), 4);
}

} // namespace
} // namespace chompalot
