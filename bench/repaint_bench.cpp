// The device window's repaint after a segment change against a repaint of
// the whole window, through the window's own scheduling and Qt's repaint
// path, on the offscreen platform. Each benchmark reports the area it
// repainted, and whether that area is only the changed controls' rectangles,
// those close together joined as the window joins them (kJoinedAreaSlack).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/game_b_in_play.h"
#include "qt/device_widget.h"

namespace {

using namespace chompalot;

int64_t areaOf(const QRegion& region)
{
    int64_t area = 0;
    for (const QRect& r : region)
        area += static_cast<int64_t>(r.width()) * r.height();
    return area;
}

QRect rectOf(ControlId id)
{
    const Rect& r = controlInfo(id).rect;
    return {r.left, r.top, r.width, r.height};
}

// Time spent in the window's paint handler alone, run from here so that its
// end can be timed.
class PaintClock final : public QObject {
public:
    explicit PaintClock(QWidget* window) : window_(window) { window->installEventFilter(this); }

    void reset() { spent_ = {}; }
    std::chrono::nanoseconds spent() const { return spent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::Paint || inPaint_)
            return false;
        inPaint_ = true;
        const auto start = std::chrono::steady_clock::now();
        static_cast<QObject*>(window_)->event(event);
        spent_ += std::chrono::steady_clock::now() - start;
        inPaint_ = false;
        return true;
    }

private:
    QWidget* window_;
    std::chrono::nanoseconds spent_{};
    bool inPaint_ = false;
};

// The device in a game of B: the figure in the middle lane, a shot on its way.
struct Device {
    testing::World world;
    std::unique_ptr<DeviceWindow> window;
    std::unique_ptr<PaintClock> paintClock;

    Device()
    {
        bench::startGameB(world);
        window = std::make_unique<DeviceWindow>(world.program.form1, embeddedPictures(), [](const session::Action&) {});
        window->move(0, 0);
        window->show();
        paintClock = std::make_unique<PaintClock>(window.get());
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Runs the repaint that the window has scheduled, with whatever else is
    // posted, the way the event loop would.
    void repaintNow() { QCoreApplication::sendPostedEvents(); }
};

// Made after the application object and gone before it.
std::unique_ptr<Device> theDevice;

Device& device() { return *theDevice; }

void report(benchmark::State& state, const QRegion& painted, const QRegion& expected)
{
    state.counters["area_px"] = static_cast<double>(areaOf(painted));
    // 2: exactly the changed controls; 1: those, some joined, each join adding
    // at most the slack to the two areas it joins; 0: anything else.
    const int joins = std::max(0, static_cast<int>(expected.rectCount() - painted.rectCount()));
    const bool joined = (expected - painted).isEmpty() && areaOf(painted) <= areaOf(expected) + kJoinedAreaSlack * joins;
    state.counters["changed_only"] = painted == expected ? 2 : joined ? 1 : 0;
    const auto& d = device();
    state.counters["paint_ns"] = benchmark::Counter(static_cast<double>(d.paintClock->spent().count()),
                                                    benchmark::Counter::kAvgIterations);
}

// A shot's step: one segment hides, the next one up shows.
void BM_RepaintShotStep(benchmark::State& state)
{
    Device& d = device();
    d.paintClock->reset();
    TForm1& form1 = d.world.program.form1;
    const ControlId low = ControlId::Im_Sparo2B, high = ControlId::Im_Sparo2C;
    bool up = false;
    for (auto _ : state) {
        up = !up;
        form1.controls.setVisible(low, !up);
        form1.controls.setVisible(high, up);
        d.window->sync();
        d.repaintNow();
    }
    report(state, d.window->lastPainted(), QRegion(rectOf(low)) + rectOf(high));
}

// The figure's move to the next lane.
void BM_RepaintFigureMove(benchmark::State& state)
{
    Device& d = device();
    d.paintClock->reset();
    TForm1& form1 = d.world.program.form1;
    bool right = false;
    for (auto _ : state) {
        right = !right;
        form1.g.PosOmino = right ? 3 : 2;
        form1.MostraOmino();
        d.window->sync();
        d.repaintNow();
    }
    report(state, d.window->lastPainted(), QRegion(rectOf(ControlId::Im_Omino2)) + rectOf(ControlId::Im_Omino3));
}

// The baseline: the whole window repainted.
void BM_RepaintFullWindow(benchmark::State& state)
{
    Device& d = device();
    d.paintClock->reset();
    for (auto _ : state) {
        d.window->update();
        d.repaintNow();
    }
    report(state, d.window->lastPainted(), QRegion(d.window->rect()));
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void configure(benchmark::internal::Benchmark* b)
{
    b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", smallest)->ComputeStatistics(
        "max", largest);
}

BENCHMARK(BM_RepaintShotStep)->Apply(configure);
BENCHMARK(BM_RepaintFigureMove)->Apply(configure);
BENCHMARK(BM_RepaintFullWindow)->Apply(configure);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    theDevice = std::make_unique<Device>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theDevice.reset();
    return 0;
}
