#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "device/clock.h"
#include "shell/program.h"

class QSocketNotifier;

namespace chompalot {

// Milliseconds on the steady clock since the program started.
class SteadyClock final : public Clock {
public:
    int64_t nowMs() const override;
    // The moment `ms` of this clock on the steady clock's own time line.
    std::chrono::steady_clock::time_point at(int64_t ms) const { return start_ + std::chrono::milliseconds(ms); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Drives the device window's timer set: it wakes once at the earliest
// deadline and runs the ticks due then. On the steady clock under Linux the
// deadline goes to the kernel as it is (a timerfd armed at an absolute time
// of the monotonic clock), which wakes within its own lateness; elsewhere,
// and on any other clock, a single-shot precise Qt timer waits the whole
// milliseconds left.
class ClockDriver {
public:
    ClockDriver(Program& program, const Clock& clock, std::function<void()> afterTicks);
    ~ClockDriver();
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

    // Arms the wake-up at the timer set's earliest deadline, or stops it when
    // nothing is due; called after every handler. An unchanged deadline is
    // left armed as it is.
    void arm();
    // When the driver will wake next, in the clock's milliseconds; none when it is stopped.
    std::optional<int64_t> armedFor() const { return armedFor_; }
    // Whether the kernel holds the deadline rather than Qt's timer.
    bool wakesOnKernelDeadline() const { return timerFd_ >= 0; }

private:
    void armKernel(int64_t at);
    void stopKernel();
    void kernelWoke();
    void runDue();

    Program& program_;
    const Clock& clock_;
    const SteadyClock* steady_;
    std::function<void()> afterTicks_;
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer timer_;
    std::optional<int64_t> armedFor_;
};

} // namespace chompalot
