/*
 * Keeps a due time for each timer on one clock and finds the earliest. Enabling a timer or
 * changing a running one's interval counts a fresh period from now, while taking a tick counts on
 * from the old due time.
 */
#include "device/timers.h"

namespace chompalot {

std::string_view timerName(TimerId id)
{
#define CHOMPALOT_TIMER_NAME(name) #name,
    static constexpr std::string_view names[kTimerCount] = {CHOMPALOT_TIMERS(CHOMPALOT_TIMER_NAME)};
#undef CHOMPALOT_TIMER_NAME
    return names[static_cast<int>(id)];
}

TimerSet::TimerSet(const Clock& clock) : clock_(clock)
{
    timers_[slot(TimerId::TimerStartUp)].interval = 30000;
}

void TimerSet::restart(Timer& timer)
{
    timer.due = clock_.nowMs() + timer.interval;
}

void TimerSet::setEnabled(TimerId id, bool enabled)
{
    Timer& timer = timers_[slot(id)];
    // Enabling a running timer again must not postpone its pending tick.
    if (timer.enabled == enabled)
        return;
    timer.enabled = enabled;
    if (enabled)
        restart(timer);
}

void TimerSet::setInterval(TimerId id, int32_t interval)
{
    Timer& timer = timers_[slot(id)];
    if (timer.interval == interval)
        return;
    timer.interval = interval;
    if (timer.enabled)
        restart(timer);
}

std::optional<TimerSet::Due> TimerSet::nextDue() const
{
    std::optional<Due> earliest;
    for (int i = 0; i < kTimerCount; ++i) {
        const Timer& timer = timers_[i];
        // Without the interval test, a zero interval would stay due forever and runDueTicks would
        // not end.
        if (!timer.enabled || timer.interval <= 0)
            continue;
        if (!earliest || timer.due < earliest->at)
            earliest = Due{static_cast<TimerId>(i), timer.due};
    }
    return earliest;
}

void TimerSet::takeTick(TimerId id)
{
    Timer& timer = timers_[slot(id)];
    timer.due += timer.interval;
    const int64_t now = clock_.nowMs();
    // With interval 100 and a tick due at 1000, taking it at 1050 gives 1100; taking it at 1100
    // gives 1200.
    if (timer.due <= now)
        timer.due = now + timer.interval;
}

} // namespace chompalot
