/*
 * Turns the timer set's next deadline into one single-shot Qt timeout: arm() sets it, and fire()
 * runs the due ticks, then the callback, from which the timer can be armed again.
 */
#include "shell/qt/clock_driver.h"

#include <algorithm>
#include <limits>

namespace chompalot {

int64_t SteadyClock::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

ClockDriver::ClockDriver(Program& program, const Clock& clock, std::function<void()> afterTicks)
    : program_(program), clock_(clock), afterTicks_(std::move(afterTicks))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void ClockDriver::arm()
{
    const auto due = program_.form1.timers.nextDue();
    if (!due) {
        timer_.stop();
        armedFor_.reset();
        return;
    }
    if (armedFor_ == due->at && timer_.isActive())
        return;
    // An overdue deadline waits 0 ms and a very distant one is cut to the largest int; due at 1500
    // with the clock at 1480, it waits 20.
    const int64_t wait = std::clamp<int64_t>(due->at - clock_.nowMs(), 0, std::numeric_limits<int>::max());
    armedFor_ = due->at;
    timer_.start(static_cast<int>(wait));
}

void ClockDriver::fire()
{
    armedFor_.reset();
    program_.runDueTicks(
        clock_.nowMs(), [](int64_t) {}, [](TimerId) {});
    afterTicks_();
}

} // namespace chompalot
