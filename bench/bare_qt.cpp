// The baseline of the program's own figures: a bare Qt Widgets program that
// shows one dialog and, when asked, keeps one single-shot precise timer armed
// at its next deadline, the way the program drives its timer set.
//
//   bench-bare-qt [--caption TEXT] [--every MS | --schedule FILE] [--log FILE] [--quit-after MS]
//
// --every ticks on a steady rhythm; --schedule takes its deadlines, in
// milliseconds from the start, one a line, from FILE. At the end the --log
// file gets "due actual" for each tick (milliseconds since the start; actual
// with a fraction); they are kept in memory until then, so that no write
// falls between two ticks.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

class DeadlineTicker {
public:
    struct Tick {
        int64_t due;
        double actual;
    };

    DeadlineTicker(std::vector<int64_t> deadlines, int64_t every)
        : deadlines_(std::move(deadlines)), every_(every)
    {
        ticks_.reserve(1 << 20);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }

    void start()
    {
        start_ = SteadyClock::now();
        if (every_ > 0)
            due_ = every_;
        else if (!deadlines_.empty())
            due_ = deadlines_[0];
        else
            return;
        arm();
    }

    const std::vector<Tick>& ticks() const { return ticks_; }

private:
    double nowMs() const
    {
        return std::chrono::duration<double, std::milli>(SteadyClock::now() - start_).count();
    }

    // Whole milliseconds on the steady clock, as the program's own clock counts.
    int64_t nowWholeMs() const { return static_cast<int64_t>(std::floor(nowMs())); }

    void arm() { timer_.start(static_cast<int>(std::max<int64_t>(0, due_ - nowWholeMs()))); }

    void fire()
    {
        const double actual = nowMs();
        if (static_cast<int64_t>(std::floor(actual)) < due_) {
            arm();
            return;
        }
        ticks_.push_back({due_, actual});
        if (every_ > 0) {
            due_ += every_;
        } else {
            if (++next_ >= deadlines_.size())
                return;
            due_ = deadlines_[next_];
        }
        arm();
    }

    QTimer timer_;
    std::vector<int64_t> deadlines_;
    std::size_t next_ = 0;
    int64_t every_;
    int64_t due_ = 0;
    std::vector<Tick> ticks_;
    SteadyClock::time_point start_;
};

std::vector<int64_t> readDeadlines(const char* path)
{
    std::vector<int64_t> deadlines;
    std::ifstream in(path);
    long long due = 0;
    while (in >> due)
        deadlines.push_back(due);
    return deadlines;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QString caption = QStringLiteral("Bare dialog");
    int64_t every = 0;
    std::vector<int64_t> deadlines;
    const char* logPath = nullptr;
    int quitAfter = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--caption")
            caption = QString::fromUtf8(argv[i + 1]);
        else if (option == "--every")
            every = std::atoll(argv[i + 1]);
        else if (option == "--schedule")
            deadlines = readDeadlines(argv[i + 1]);
        else if (option == "--log")
            logPath = argv[i + 1];
        else if (option == "--quit-after")
            quitAfter = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench-bare-qt: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    QDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.resize(255, 337);
    dialog.show();

    DeadlineTicker ticker(std::move(deadlines), every);
    ticker.start();
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);

    const int status = app.exec();
    if (logPath) {
        FILE* log = std::fopen(logPath, "w");
        if (!log)
            return 1;
        for (const auto& tick : ticker.ticks())
            std::fprintf(log, "%lld %.3f\n", static_cast<long long>(tick.due), tick.actual);
        std::fclose(log);
    }
    return status;
}
