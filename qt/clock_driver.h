#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "session/live_session.h"

class QSocketNotifier;

namespace chompalot {

// What wakes the clock driver: the kernel, at a deadline of the system's
// steady clock (a session on session::SystemClock, under Linux), or a
// precise Qt timer, on any clock.
enum class WakeTimer { Kernel, Qt };

// Drives the session: it wakes once at the earliest deadline (a tick's, or a
// playback's next event) and runs what is due then. Woken by the kernel, the
// deadline goes to it as it is (a timerfd armed at an absolute time of the
// monotonic clock), which wakes within its own lateness; elsewhere, or where
// the kernel gives no timer, a single-shot precise Qt timer waits the whole
// milliseconds left.
class ClockDriver {
public:
    ClockDriver(session::LiveSession& session, WakeTimer wake, std::function<void()> afterTicks);
    ~ClockDriver();
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

    // Arms the wake-up at the timer set's earliest deadline, or stops it when
    // nothing is due; called after every handler. An unchanged deadline is
    // left armed as it is.
    void arm();
    // When the driver will wake next, on the session's time line; none when it is stopped.
    std::optional<int64_t> armedFor() const { return armedFor_; }
    // Whether the kernel holds the deadline rather than Qt's timer.
    bool wakesOnKernelDeadline() const { return timerFd_ >= 0; }

private:
    void armKernel(int64_t at);
    void stopKernel();
    void kernelWoke();
    void runDue();

    session::LiveSession& session_;
    std::function<void()> afterTicks_;
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer timer_;
    std::optional<int64_t> armedFor_;
};

} // namespace chompalot
