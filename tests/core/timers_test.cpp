/*
 * Checks when TimerSet lets its timers tick, on a clock that moves only when a test or the helper
 * run moves it. A test sets intervals, enables timers and calls run, which takes the due ticks up
 * to a given time and returns them as text in the order they came. The set shares the clock with
 * the test, so what a test or a tick handler changes counts from the clock's time at that moment.
 * The last test goes without run and takes a single late tick by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/timers.h"
#include "testing/world.h"

namespace {

using chompalot::TimerId;
using chompalot::TimerSet;
using chompalot::testing::ManualClock;

// Runs the set up to `until` on a virtual clock, calling `onTick` for each
// tick, and returns the ticks as "TIME:NAME".
template <typename OnTick>
std::vector<std::string> run(TimerSet& timers, ManualClock& clock, int64_t until, OnTick onTick)
{
    std::vector<std::string> ticks;
    timers.runDueTicks(
        until,
        [&](const TimerSet::Due& due) {
            // The clock must show the tick's time before the handler runs, because an interval set
            // in the handler counts from now.
            clock.now = due.at;
            ticks.push_back(std::to_string(due.at) + ":" + std::string(chompalot::timerName(due.id)));
        },
        onTick);
    // The clock ends at the limit even if nothing ticked, so that a timer enabled afterwards
    // starts from there.
    clock.now = until;
    return ticks;
}

std::vector<std::string> run(TimerSet& timers, ManualClock& clock, int64_t until)
{
    return run(timers, clock, until, [](TimerId) {});
}

using Ticks = std::vector<std::string>;

TEST(TimerSet, StoredSettings)
{
    ManualClock clock;
    TimerSet timers(clock);
    EXPECT_EQ(timers.interval(TimerId::TimerStartUp), 30000);
    // Starts at 1 because entry 0 is TimerStartUp, the one timer with a different interval.
    for (int i = 1; i < chompalot::kTimerCount; ++i)
        EXPECT_EQ(timers.interval(static_cast<TimerId>(i)), 1);
    for (int i = 0; i < chompalot::kTimerCount; ++i)
        EXPECT_FALSE(timers.enabled(static_cast<TimerId>(i)));
    EXPECT_FALSE(timers.nextDue());
}

TEST(TimerSet, EnabledTimerTicksEveryIntervalFromItsStart)
{
    ManualClock clock;
    TimerSet timers(clock);
    // A start off the round hundreds shows that ticks count from the enabling: 5 + 100 = 105. The
    // fourth, at 405, lies past the limit of 400.
    clock.now = 5;
    timers.setInterval(TimerId::TimerSparo, 100);
    timers.setEnabled(TimerId::TimerSparo, true);
    EXPECT_EQ(run(timers, clock, 400), (Ticks{"105:TimerSparo", "205:TimerSparo", "305:TimerSparo"}));
}

TEST(TimerSet, SettingTheSameValueAgainKeepsTheRhythm)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerNemicoFinge, 260);
    timers.setEnabled(TimerId::TimerNemicoFinge, true);
    // Had the repeated calls restarted the timer here, its first tick would come at 360 instead of
    // 260.
    clock.now = 100;
    timers.setInterval(TimerId::TimerNemicoFinge, 260);
    timers.setEnabled(TimerId::TimerNemicoFinge, true);
    EXPECT_EQ(run(timers, clock, 520), (Ticks{"260:TimerNemicoFinge", "520:TimerNemicoFinge"}));
}

TEST(TimerSet, ChangingTheIntervalOfARunningTimerRestartsIt)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerNemicoAttacca, 320);
    timers.setEnabled(TimerId::TimerNemicoAttacca, true);
    // The 100 ms already waited are lost: 100 + 340 = 440, then 440 + 340 = 780.
    clock.now = 100;
    timers.setInterval(TimerId::TimerNemicoAttacca, 340);
    EXPECT_EQ(run(timers, clock, 800), (Ticks{"440:TimerNemicoAttacca", "780:TimerNemicoAttacca"}));
}

TEST(TimerSet, DisabledTimerKeepsItsIntervalAndRestartsAFullPeriodLater)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerSparo, 80);
    timers.setEnabled(TimerId::TimerSparo, true);
    // 30 of the 80 ms are still to run here, but they are not kept: enabled again at 1000, the
    // timer ticks at 1080 and not at 1030.
    clock.now = 50;
    timers.setEnabled(TimerId::TimerSparo, false);
    EXPECT_TRUE(run(timers, clock, 1000).empty());
    EXPECT_EQ(timers.interval(TimerId::TimerSparo), 80);
    timers.setEnabled(TimerId::TimerSparo, true);
    EXPECT_EQ(run(timers, clock, 1170), (Ticks{"1080:TimerSparo", "1160:TimerSparo"}));
}

TEST(TimerSet, TickThatDisablesItsOwnTimerIsTheLast)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerAvvioGioco, 3000);
    timers.setEnabled(TimerId::TimerAvvioGioco, true);
    // Left enabled, the timer would tick six times by 20000, so the set has to heed a change made
    // in the handler before it picks the next tick.
    const auto ticks = run(timers, clock, 20000, [&](TimerId id) { timers.setEnabled(id, false); });
    EXPECT_EQ(ticks, (Ticks{"3000:TimerAvvioGioco"}));
}

TEST(TimerSet, HandlerThatSetsItsOwnIntervalFixesTheDelayToItsNextTick)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerHit, 50);
    timers.setEnabled(TimerId::TimerHit, true);
    int phase = 0;
    // Each new interval counts from the tick being handled: 50 + 175 = 225 and 225 + 250 = 475.
    // From the third tick on nothing changes, and 725 and 975 follow.
    const auto ticks = run(timers, clock, 1000, [&](TimerId) {
        ++phase;
        if (phase == 1)
            timers.setInterval(TimerId::TimerHit, 175);
        if (phase == 2)
            timers.setInterval(TimerId::TimerHit, 250);
        if (phase == 3)
            timers.setInterval(TimerId::TimerHit, 250); // the same value: the rhythm goes on
    });
    EXPECT_EQ(ticks, (Ticks{"50:TimerHit", "225:TimerHit", "475:TimerHit", "725:TimerHit", "975:TimerHit"}));
}

TEST(TimerSet, TicksOfTheSameMillisecondRunInTableOrder)
{
    ManualClock clock;
    TimerSet timers(clock);
    // Enabled in a different order from the one expected, so the result can only come from the
    // order of the timers themselves.
    for (TimerId id : {TimerId::TimerBonus, TimerId::TimerSparo, TimerId::TimerLingua, TimerId::TimerOrologio}) {
        timers.setInterval(id, 200);
        timers.setEnabled(id, true);
    }
    EXPECT_EQ(run(timers, clock, 200),
              (Ticks{"200:TimerOrologio", "200:TimerLingua", "200:TimerSparo", "200:TimerBonus"}));
}

TEST(TimerSet, TickDisabledByAnEarlierHandlerOfTheSameMomentDoesNotRun)
{
    ManualClock clock;
    TimerSet timers(clock);
    timers.setInterval(TimerId::TimerSparo, 100);
    timers.setInterval(TimerId::TimerNemicoAttacca, 100);
    timers.setEnabled(TimerId::TimerSparo, true);
    timers.setEnabled(TimerId::TimerNemicoAttacca, true);
    // Both timers are due at 100 and TimerSparo comes first. The other must then not tick, so the
    // due ticks cannot be gathered once and run blindly.
    const auto ticks = run(timers, clock, 300, [&](TimerId id) {
        if (id == TimerId::TimerSparo) {
            timers.setEnabled(TimerId::TimerSparo, false);
            timers.setEnabled(TimerId::TimerNemicoAttacca, false);
        }
    });
    EXPECT_EQ(ticks, (Ticks{"100:TimerSparo"}));
}

TEST(TimerSet, OneMillisecondIntervalTicksOneMillisecondLater)
{
    ManualClock clock;
    TimerSet timers(clock);
    clock.now = 40;
    // No interval is set, so the stored 1 ms applies and the tick falls at 40 + 1 = 41.
    timers.setEnabled(TimerId::TimerMiss, true);
    EXPECT_EQ(run(timers, clock, 41), (Ticks{"41:TimerMiss"}));
}

struct Lateness {
    const char* what;
    int32_t interval;
    int64_t takenAt; // the first tick, due one interval after 0
    int64_t nextDue;
};

TEST(TimerSet, TimerFarBehindTicksOnceAndResumesFromNow)
{
    // While the following tick is still ahead, the rhythm holds: taken at 1999, the next stays at
    // 2000. Once that moment has passed, the missed ticks are dropped and a full interval runs
    // from now: 2001 + 1000 = 3001, and 120 + 50 = 170.
    const Lateness cases[] = {
        {"late by less than an interval keeps the rhythm", 1000, 1'999, 2'000},
        {"late by just over an interval", 1000, 2'001, 3'001},
        {"late by two and a half intervals", 1000, 3'500, 4'500},
        {"a machine woken from sleep", 1000, 60'500, 61'500},
        {"a short interval stalled for a moment", 50, 120, 170},
    };
    for (const Lateness& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        TimerSet timers(clock);
        timers.setInterval(TimerId::TimerOrologio, c.interval);
        timers.setEnabled(TimerId::TimerOrologio, true);
        clock.now = c.takenAt;
        const auto due = timers.nextDue();
        ASSERT_TRUE(due);
        // Only the clock was moved, so the tick is still the one due after the first interval, and
        // it is taken late.
        timers.takeTick(due->id);
        EXPECT_EQ(timers.nextDue()->at, c.nextDue);
    }
}

} // namespace
