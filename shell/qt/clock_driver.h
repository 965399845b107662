#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

#include "device/clock.h"
#include "shell/program.h"

namespace chompalot {

// Milliseconds on the steady clock since the program started.
class SteadyClock final : public Clock {
public:
    int64_t nowMs() const override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Drives the device window's timer set with one single-shot precise Qt timer
// armed at the earliest deadline. A repeating millisecond timer would fall
// behind; this one wakes only when a tick is due.
class ClockDriver {
public:
    ClockDriver(Program& program, const Clock& clock, std::function<void()> afterTicks);

    // Re-arms the timer at the timer set's earliest deadline, or stops it when
    // nothing is due; called after every handler.
    void arm();
    // When the timer will fire next, in the clock's milliseconds; none when it is stopped.
    std::optional<int64_t> armedFor() const { return armedFor_; }

private:
    void fire();

    Program& program_;
    const Clock& clock_;
    std::function<void()> afterTicks_;
    QTimer timer_;
    std::optional<int64_t> armedFor_;
};

} // namespace chompalot
