#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

class QWidget;

namespace chompalot {

// Where the window system really has a top-level window. A manager may put a
// managed window elsewhere than the program asked (openbox keeps a tenth of it
// on the screen, mutter all of it) and tell nobody: Qt keeps the place it
// asked for. So the place is read from the X server itself: after each
// configure or map notice of the window, once the program's own last move is
// 100 ms old (a notice before then may be the manager's answer to an earlier
// move of a drag), and when a mouse button is released on it. `placed` gets
// each place read, in screen pixels. Does nothing off X11.
class X11WindowPlace final : public QObject, public QAbstractNativeEventFilter {
public:
    using Placed = std::function<void(QPoint)>;
    X11WindowPlace(QWidget& window, Placed placed);
    ~X11WindowPlace() override;

    // The program moved, sized or showed the window.
    void moved();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads now, or when the program's last move has settled.
    void readWhenSettled();
    void read();

    QWidget& window_;
    Placed placed_;
    QTimer settle_;
    QElapsedTimer sinceMove_;
};

} // namespace chompalot
