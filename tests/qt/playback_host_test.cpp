#include <gtest/gtest.h>

#include "qt/playback_host.h"
#include "testing/world.h"

namespace {

using namespace chompalot;
using namespace chompalot::testing;

// What a playback's script asks of the world reaches the real host only
// where it stays within the program's windows: no link or document opens,
// and beeps come at most once a second however often the script asks.
TEST(PlaybackHost, OpensNothingAndBeepsAtMostOnceASecond)
{
    ManualClock logicClock;
    TestHost real(logicClock);
    ManualMachineClock machine;
    PlaybackHost host(real, machine);
    for (int i = 0; i < 1000; ++i) {
        host.openLink(Link::Http);
        host.openLink(Link::Email);
        host.openDocument("readme.txt");
    }
    for (const int64_t at : {0, 1, 500, 999, 1000, 1999, 2100, 2100, 5000}) {
        machine.steady = at;
        host.beep();
    }
    EXPECT_EQ(real.calls, (std::vector<std::string>{"beep", "beep", "beep", "beep"}));
    host.endProgram();
    EXPECT_TRUE(real.ended);
}

} // namespace
