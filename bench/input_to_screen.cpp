// From a key event's arrival at the device window to the end of the paint
// that shows what it changed. The device is in a game of B, its timers held,
// so that every paint follows a key: Left and Right move the figure, Ctrl
// fires once and then shows the fire button's pressed look, and each release
// shows a button again. Keys are posted at a person's pace.
//
//   bench-input-to-screen COUNT
//
// Prints one latency a line in milliseconds.

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench/game_b_in_play.h"
#include "shell/session/session.h"
#include "shell/qt/device_window.h"
#include "tools/dice.h"

namespace {

using namespace chompalot;
using SteadyClock = std::chrono::steady_clock;

// Times the window's key events and the paints that follow them. The paint
// is run from here so that its end can be timed; the window sees it as usual.
class PaintTimer final : public QObject {
public:
    explicit PaintTimer(QWidget* window) : window_(window) { window->installEventFilter(this); }

    int measured() const { return measured_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            if (!arrived_)
                arrived_ = SteadyClock::now();
            return false;
        }
        if (event->type() != QEvent::Paint || inPaint_)
            return false;
        inPaint_ = true;
        static_cast<QObject*>(window_)->event(event);
        inPaint_ = false;
        if (arrived_) {
            const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - *arrived_).count();
            std::printf("%.4f\n", ms);
            arrived_.reset();
            ++measured_;
        }
        return true;
    }

private:
    QWidget* window_;
    std::optional<SteadyClock::time_point> arrived_;
    bool inPaint_ = false;
    int measured_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 400;

    testing::World world;
    bench::startGameB(world);
    TForm1& form1 = world.program.form1;

    DeviceWindow* window = nullptr;
    DeviceWindow device(form1, embeddedPictures(), [&](const replay::Action& action) {
        runInput(world.program, action);
        window->sync();
    });
    window = &device;
    device.move(0, 0);
    device.show();
    device.activateWindow();

    PaintTimer timer(&device);
    Dice dice(3);
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Control, Qt::Key_Right, Qt::Key_Left};
    int sent = 0;
    QTimer player;
    player.setSingleShot(true);
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (timer.measured() >= count) {
            app.quit();
            return;
        }
        const Qt::Key key = keys[(sent / 2) % 5];
        const bool press = sent % 2 == 0;
        const auto modifiers = key == Qt::Key_Control && press ? Qt::ControlModifier : Qt::NoModifier;
        QCoreApplication::postEvent(&device, new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers));
        ++sent;
        player.start(static_cast<int>(dice.between(15, 45)));
    });
    // The first paints of the window show it whole; measure after them.
    QTimer::singleShot(500, [&] { player.start(0); });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
