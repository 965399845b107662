// The program as its entry assembles it (the windows, the logic and the
// clock driver, in the real event loop), with a log of every timer tick: when
// it was due and when it ran. It is played from outside like the program.
//
//   bench-qt-ticks --seconds N --log FILE
//
// It runs N seconds and then writes the log. Each line is "due actual timer",
// in milliseconds of the program's clock, actual with a fraction; the last
// line, "# end T", says when the loop ended.

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/qt/desktop_program.h"

namespace {

using namespace chompalot;

// The machine's clocks, the steady one readable to a fraction. Being not the
// system's own, it keeps the clock driver on its Qt timer, which the watcher
// sees fire.
class BenchClock final : public MachineClock {
public:
    int64_t steadyMs() const override { return system_.steadyMs(); }
    int64_t utcMs() const override { return system_.utcMs(); }
    int32_t localOffsetMinutes() const override { return system_.localOffsetMinutes(); }
    double steadyExactMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    SystemClock system_;
};

struct Tick {
    int64_t due;
    double actual;
    TimerId id;
};

// Sees the clock driver's timer fire before the driver does, and notes the
// ticks the driver is about to run: those due by now, in the timer set's
// order. The driver's timer is the one single-shot precise QTimer there is.
class TickWatcher final : public QObject {
public:
    TickWatcher(const LiveSession& session, const BenchClock& clock) : session_(session), clock_(clock)
    {
        ticks_.reserve(1 << 20);
    }

    const std::vector<Tick>& ticks() const { return ticks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const auto* timer = qobject_cast<const QTimer*>(watched);
        if (!timer || !timer->isSingleShot() || timer->timerType() != Qt::PreciseTimer)
            return false;
        // On the session's time line, which counts from the program's start.
        const int64_t origin = session_.steadyMsAt(0);
        const double actual = clock_.steadyExactMs() - static_cast<double>(origin);
        TimerSet pending = session_.program().form1.timers;
        const int64_t until = clock_.steadyMs() - origin;
        pending.runDueTicks(
            until, [&](const TimerSet::Due& due) { ticks_.push_back({due.at, actual, due.id}); }, [](TimerId) {});
        return false;
    }

private:
    const LiveSession& session_;
    const BenchClock& clock_;
    std::vector<Tick> ticks_;
};

} // namespace

int main(int argc, char** argv)
{
    int seconds = 0;
    std::string logPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (option == "--log")
            logPath = argv[i + 1];
        else
            seconds = 0;
    }
    if (seconds <= 0 || logPath.empty()) {
        std::fprintf(stderr, "usage: bench-qt-ticks --seconds N --log FILE\n");
        return 2;
    }

    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    BenchClock clock;
    DesktopProgram desktop(clock);
    const Program& program = desktop.program();
    TickWatcher watcher(*desktop.session, clock);
    app.installEventFilter(&watcher);
    desktop.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int status = desktop.host.ended() ? 0 : app.exec();
    const double ended = clock.steadyExactMs() - static_cast<double>(desktop.session->steadyMsAt(0));

    FILE* log = std::fopen(logPath.c_str(), "w");
    if (!log)
        return 1;
    for (const Tick& tick : watcher.ticks())
        std::fprintf(log, "%lld %.3f %s\n", static_cast<long long>(tick.due), tick.actual,
                     std::string(timerName(tick.id)).c_str());
    std::fprintf(log, "# end %.3f\n", ended);
    std::fclose(log);
    std::printf("score %d, high score of Game B %d\n", program.form1.g.Punteggio, program.form1.g.RecordB);
    return status;
}
