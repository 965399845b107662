#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/clock.h"

namespace chompalot {

// The device window's eleven timers; ticks due at the same moment run in this order.
#define CHOMPALOT_TIMERS(X) \
    X(TimerStartUp)         \
    X(TimerOrologio)        \
    X(TimerAvvioGioco)      \
    X(TimerLingua)          \
    X(TimerSparo)           \
    X(TimerNemicoAttacca)   \
    X(TimerNemicoFinge)     \
    X(TimerMiss)            \
    X(TimerHit)             \
    X(TimerOver)            \
    X(TimerBonus)

#define CHOMPALOT_TIMER_ID(name) name,
enum class TimerId : uint8_t { CHOMPALOT_TIMERS(CHOMPALOT_TIMER_ID) };
#undef CHOMPALOT_TIMER_ID

#define CHOMPALOT_TIMER_ONE(name) +1
inline constexpr int kTimerCount = 0 CHOMPALOT_TIMERS(CHOMPALOT_TIMER_ONE);
#undef CHOMPALOT_TIMER_ONE
std::string_view timerName(TimerId id);

// The timer set, on a clock. Setting Enabled or Interval to the value it
// already holds changes nothing; any other change cancels the pending tick
// and, if the timer still runs, starts a new period at that moment. A tick
// keeps the rhythm: the next one is due one interval after the one taken.
class TimerSet {
public:
    explicit TimerSet(const Clock& clock);

    bool enabled(TimerId id) const { return timers_[slot(id)].enabled; }
    int32_t interval(TimerId id) const { return timers_[slot(id)].interval; }
    void setEnabled(TimerId id, bool enabled);
    void setInterval(TimerId id, int32_t interval);

    struct Due {
        TimerId id;
        int64_t at;
    };
    // The earliest pending tick, the first in table order among equals.
    std::optional<Due> nextDue() const;
    // Takes the pending tick of a timer before its handler runs. A timer that
    // has fallen behind by an interval or more (a suspended machine) ticks
    // once and resumes its rhythm from now instead of catching up: taken
    // exactly one interval late, its next tick is one interval from now, not
    // due at once.
    void takeTick(TimerId id);

    // Runs, in time order, every tick due at or before `until`: `beforeTick`
    // learns it (a virtual clock moves to its time), then it is taken and
    // `runTick` runs it. What `runTick` changes counts for the ticks after it.
    template <typename Before, typename Run>
    void runDueTicks(int64_t until, Before beforeTick, Run runTick)
    {
        while (auto due = nextDue()) {
            if (due->at > until)
                break;
            beforeTick(*due);
            takeTick(due->id);
            runTick(due->id);
        }
    }

private:
    struct Timer {
        bool enabled = false;
        int32_t interval = 1;
        int64_t due = 0;
    };
    static int slot(TimerId id) { return static_cast<int>(id); }
    void restart(Timer& timer);

    const Clock& clock_;
    std::array<Timer, kTimerCount> timers_;
};

} // namespace chompalot
