#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace chompalot {

// Another client may destroy one of the program's windows (a taskbar's or a
// script's "close" that destroys instead of asking): Qt goes on as if the
// window were still there. `lost` runs once the X server says the window is
// gone. Does nothing off X11.
class X11WindowLost final : public QAbstractNativeEventFilter {
public:
    X11WindowLost(const QWidget& window, std::function<void()> lost);
    ~X11WindowLost() override;
    X11WindowLost(const X11WindowLost&) = delete;
    X11WindowLost& operator=(const X11WindowLost&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void()> lost_;
};

// Once `ms` milliseconds have passed, `notShown` runs unless the window is
// viewable or minimised: a window manager that never maps it leaves nothing
// on the screen for the player to end. Does nothing off X11.
void unlessViewableAfter(QWidget& window, int ms, std::function<void()> notShown);

} // namespace chompalot
