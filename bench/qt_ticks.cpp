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

// Whole milliseconds since the start, as the program's clock counts them,
// with the same start readable to a fraction.
class BenchClock final : public Clock {
public:
    int64_t nowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }
    double nowExactMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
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
    TickWatcher(const Program& program, const BenchClock& clock) : program_(program), clock_(clock)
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
        const double actual = clock_.nowExactMs();
        TimerSet pending = program_.form1.timers;
        const int64_t until = clock_.nowMs();
        pending.runDueTicks(
            until, [&](const TimerSet::Due& due) { ticks_.push_back({due.at, actual, due.id}); }, [](TimerId) {});
        return false;
    }

private:
    const Program& program_;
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
    const Program& program = desktop.program;
    TickWatcher watcher(program, clock);
    app.installEventFilter(&watcher);
    desktop.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int status = desktop.host.ended() ? 0 : app.exec();
    const double ended = clock.nowExactMs();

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
