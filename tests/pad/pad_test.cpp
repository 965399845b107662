/*
 * Checks how pads are found and read, in three independent parts. listsAPad judges the kernel's
 * device list from plain text, and DeviceWatch is tried on a temporary folder, so neither needs a
 * real device. The SDL part drives virtual pads through the SDL functions that the SdlPads under
 * test holds, and skips itself where SDL does not open. There a command changes a virtual pad, and
 * poll() later hands the change back as events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/pad/device_watch.h"
#include "platform/pad/input_devices.h"
#include "platform/pad/sdl_pads.h"
#include "platform/pad/virtual_pads.h"

namespace chompalot {
namespace {

// As the kernel lists them: the KEY bitmap in words of 64 bits, the highest first.
constexpr const char* kKeyboard = "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
                                  "N: Name=\"AT Translated Set 2 keyboard\"\n"
                                  "H: Handlers=sysrq kbd event0 leds\n"
                                  "B: KEY=402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n\n";
// Mouse buttons share the fifth word with pad buttons: 1f0000 sets bits 16 to 20, which are keys
// 0x110 to 0x114. A nonzero fifth word is therefore not enough to make a pad.
constexpr const char* kMouse = "N: Name=\"ImPS/2 Generic Wheel Mouse\"\n"
                               "H: Handlers=mouse0 event1\n"
                               "B: KEY=1f0000 0 0 0 0\n\n";
// BTN_SOUTH (0x130) and its neighbours: bit 48 and up of the fifth word.
constexpr const char* kGamepad = "N: Name=\"Some Wireless Controller\"\n"
                                 "H: Handlers=event5\n"
                                 "B: KEY=7fdb000000000000 0 0 0 0\n\n";
// BTN_TRIGGER (0x120): bit 32 of the fifth word.
constexpr const char* kJoystickKeys = "H: Handlers=event6\nB: KEY=100000000 0 0 0 0\n";
// No key bit is set here, so the js0 handler alone has to decide.
constexpr const char* kJoystickHandler = "H: Handlers=event7 js0\nB: KEY=0\n";

TEST(InputDevices, AJoystickOrGamepadIsAPadAndKeyboardsAndMiceAreNot)
{
    // The last two texts are malformed and must count as no pad: jsx has no number after js, zz is
    // not hexadecimal, and a 1 with sixteen zeros is one digit too long for a 64-bit word.
    const struct {
        std::string text;
        bool pad;
    } cases[] = {
        {"", false},
        {kKeyboard, false},
        {kMouse, false},
        {std::string(kKeyboard) + kMouse, false},
        {std::string(kKeyboard) + kGamepad, true},
        {kJoystickKeys, true},
        {kJoystickHandler, true},
        {"H: Handlers=kbd jsx\nB: KEY=zz 0 0 0 0\n", false},
        {"B: KEY=10000000000000000 0 0 0 0\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listsAPad(c.text), c.pad) << c.text;
}

// A machine without input/ at first: its coming is noticed, then each node
// in it and each change of a node's access rights; nothing else is.
TEST(DeviceWatch, NoticesTheInputFolderComingThenItsNodesAndTheirRights)
{
    namespace fs = std::filesystem;
    const fs::path dev = fs::path(::testing::TempDir()) / "chompalot-device-watch";
    // A run that stopped at an ASSERT leaves its folder behind, and an old input/ would spoil the
    // start without one.
    fs::remove_all(dev);
    fs::create_directories(dev);
    DeviceWatch watch(dev.string());
    ASSERT_GE(watch.fd(), 0);
    EXPECT_FALSE(watch.readChanges());

    // The unnamed stream creates the file and closes it again within this statement.
    std::ofstream(dev / "null");
    EXPECT_FALSE(watch.readChanges()) << "a node beside input/";
    fs::create_directory(dev / "input");
    EXPECT_TRUE(watch.readChanges()) << "input/ itself";
    std::ofstream(dev / "input" / "event3");
    EXPECT_TRUE(watch.readChanges()) << "a new node";
    // One call takes in all that has happened so far, so a second call with no change between them
    // reports nothing.
    EXPECT_FALSE(watch.readChanges()) << "nothing new";
    fs::permissions(dev / "input" / "event3", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(watch.readChanges()) << "a node's rights";

    // input/ gone and back: watched again.
    fs::remove_all(dev / "input");
    // Takes in the removal, so that the next result speaks for the new folder alone.
    watch.readChanges();
    fs::create_directory(dev / "input");
    EXPECT_TRUE(watch.readChanges());
    // A watch still tied to the removed folder would miss this node.
    std::ofstream(dev / "input" / "js0");
    EXPECT_TRUE(watch.readChanges()) << "a node of the new input/";
    fs::remove_all(dev);
}

TEST(SdlPads, WithoutSdlNothingOpens)
{
    EXPECT_EQ(openSdlPads("libchompalot-no-such-sdl.so"), nullptr);
    // open() accepts the null that openSdlPads gives on failure, which lets SetUp chain the two
    // calls.
    EXPECT_EQ(SdlPads::open(nullptr), nullptr);
}

struct SdlPadsTest : ::testing::Test {
    void SetUp() override
    {
        pads = SdlPads::open(openSdlPads());
        if (!pads)
            GTEST_SKIP() << "SDL's game-controller part does not open here";
        // Built on the same SDL functions as pads, so that what it does reaches the queue that
        // poll() reads.
        aid = std::make_unique<VirtualPads>(pads->sdl());
    }
    // Runs after a skipped SetUp too, when aid is still null and the reset does nothing.
    void TearDown() override { aid.reset(); }
    std::vector<PadEvent> drain()
    {
        std::vector<PadEvent> all;
        // An empty poll does not end the loop, since an event may take more than one round to
        // appear.
        for (int round = 0; round < 50; ++round) {
            const std::vector<PadEvent> got = pads->poll();
            all.insert(all.end(), got.begin(), got.end());
        }
        return all;
    }

    // Declared before aid and so destroyed after it: the virtual pads go before the SDL they were
    // made from.
    std::unique_ptr<SdlPads> pads;
    std::unique_ptr<VirtualPads> aid;
};

TEST_F(SdlPadsTest, APadsButtonsAndStickComeAsTheyHappenAndItsGoingLast)
{
    aid->command("attach");
    // Discards the events of the arrival, so that the count below covers just the two changes.
    drain();
    ASSERT_EQ(pads->attached(), 1);
    aid->command("press 0 Start");
    aid->command("stick 0 -20000");
    std::vector<PadEvent> events = drain();
    ASSERT_EQ(events.size(), 2u);
    // SDL reports a pad's axes before its buttons, whatever the order of the changes.
    const auto stick = std::find_if(events.begin(), events.end(), [](const PadEvent& e) { return e.kind == PadEvent::Kind::Stick; });
    const auto button = std::find_if(events.begin(), events.end(), [](const PadEvent& e) { return e.kind == PadEvent::Kind::Button; });
    ASSERT_TRUE(stick != events.end() && button != events.end());
    // The id is taken from an event, because it need not equal the 0 by which the commands name
    // the pad.
    const int32_t id = button->pad;
    EXPECT_EQ(stick->pad, id);
    EXPECT_EQ(stick->x, -20000);
    EXPECT_EQ(button->button, PadButton::Start);
    EXPECT_TRUE(button->down);

    aid->command("detach 0");
    events = drain();
    ASSERT_FALSE(events.empty());
    // Other events may come before it, but nothing of this pad may follow its going.
    EXPECT_EQ(events.back().kind, PadEvent::Kind::Gone);
    EXPECT_EQ(events.back().pad, id);
    EXPECT_EQ(pads->attached(), 0);
}

TEST_F(SdlPadsTest, AFloodOfEventsIsTakenAFewHundredAtATime)
{
    aid->command("attach");
    drain();
    for (int i = 0; i < 3000; ++i) {
        // The sides alternate because a stick that stays where it is gives no event.
        aid->command("stick 0 " + std::to_string(i % 2 ? 30000 : -30000));
        // Pumping after each move queues it by itself; otherwise later moves could hide earlier
        // ones.
        pads->sdl().SDL_PumpEvents();
    }
    std::size_t total = 0;
    for (int round = 0; round < 100; ++round) {
        const std::size_t got = pads->poll().size();
        EXPECT_LE(got, 256u);
        total += got;
    }
    // More than one poll's worth in total shows that the rest stays queued for later polls.
    EXPECT_GT(total, 256u);
    aid->command("detach 0");
    drain();
}

} // namespace
} // namespace chompalot
