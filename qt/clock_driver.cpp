#include "qt/clock_driver.h"

#include <QSocketNotifier>
#include <algorithm>
#include <limits>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace chompalot {

ClockDriver::ClockDriver(session::LiveSession& session, WakeTimer wake, std::function<void()> afterTicks)
    : session_(session), afterTicks_(std::move(afterTicks))
{
#ifdef __linux__
    // The steady clock of the C++ library is the kernel's monotonic clock on Linux.
    if (wake == WakeTimer::Kernel)
        timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { kernelWoke(); });
        return;
    }
#endif
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { runDue(); });
}

ClockDriver::~ClockDriver()
{
    notifier_.reset();
#ifdef __linux__
    if (timerFd_ >= 0)
        close(timerFd_);
#endif
}

void ClockDriver::arm()
{
    const auto due = session_.nextDue();
    if (!due) {
        if (armedFor_) {
            if (wakesOnKernelDeadline())
                stopKernel();
            else
                timer_.stop();
        }
        armedFor_.reset();
        return;
    }
    if (armedFor_ == *due)
        return;
    armedFor_ = *due;
    if (wakesOnKernelDeadline()) {
        armKernel(*due);
        return;
    }
    const int64_t wait = std::clamp<int64_t>(session_.steadyMsAt(*due) - session_.machine().steadyMs(), 0,
                                             std::numeric_limits<int>::max());
    timer_.start(static_cast<int>(wait));
}

#ifdef __linux__
void ClockDriver::armKernel(int64_t at)
{
    const auto deadlineAt = session::SystemClock::at(session_.steadyMsAt(at));
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(deadlineAt.time_since_epoch()).count();
    itimerspec spec{};
    // A zero time would disarm the timer; a deadline at the very start of the
    // monotonic clock is long past anyway.
    const auto deadline = std::max<int64_t>(sinceBoot, 1);
    spec.it_value.tv_sec = static_cast<time_t>(deadline / 1000000000);
    spec.it_value.tv_nsec = static_cast<long>(deadline % 1000000000);
    timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void ClockDriver::stopKernel()
{
    const itimerspec off{};
    timerfd_settime(timerFd_, 0, &off, nullptr);
}

void ClockDriver::kernelWoke()
{
    // Re-arming clears an expiry that the event loop has seen but not yet
    // delivered: then there is nothing to read, and nothing is due.
    uint64_t expiries = 0;
    if (read(timerFd_, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries))
        return;
    runDue();
}
#else
void ClockDriver::armKernel(int64_t) {}
void ClockDriver::stopKernel() {}
void ClockDriver::kernelWoke() {}
#endif

// Once woken, nothing is armed until `afterTicks_` arms the next deadline.
void ClockDriver::runDue()
{
    armedFor_.reset();
    session_.runDue();
    afterTicks_();
}

} // namespace chompalot
