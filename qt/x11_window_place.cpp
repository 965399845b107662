/*
 * Reports a window's place on the root window, with bursts of notices merged into few reads.
 * Configure and map notices come through the native filter, mouse releases through the Qt event
 * filter, and both end in readWhenSettled(). That reads at once, or leaves the read to the timer
 * while the last moved() is too recent. moved() arms the same timer itself, so a read follows a
 * move even when no notice comes.
 */
#include "qt/x11_window_place.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

// Xlib's macros (None, Bool, …) clash with Qt's names: include it last.
#include <X11/Xlib.h>

namespace chompalot {

namespace {

constexpr int kSettleMs = 100;

Display* x11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

X11WindowPlace::X11WindowPlace(QWidget& window, Placed placed) : window_(window), placed_(std::move(placed))
{
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { read(); });
    if (!x11Display())
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    window_.installEventFilter(this);
}

X11WindowPlace::~X11WindowPlace()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11WindowPlace::moved()
{
    sinceMove_.start();
    settle_.start(kSettleMs);
}

void X11WindowPlace::readWhenSettled()
{
    // The clock is invalid until the first moved(), and then nothing needs to settle.
    if (sinceMove_.isValid() && sinceMove_.elapsed() < kSettleMs) {
        // If the move was 30 ms ago, the timer gets the remaining 70 ms. Starting it again
        // replaces the pending run, so several notices lead to one read.
        settle_.start(kSettleMs - static_cast<int>(sinceMove_.elapsed()));
        return;
    }
    read();
}

void X11WindowPlace::read()
{
    Display* display = x11Display();
    if (!display || !window_.isVisible() || !window_.internalWinId())
        return;
    const auto id = static_cast<Window>(window_.internalWinId());
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped; a hidden window reports no place.
    if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable)
        return;
    int x = 0;
    int y = 0;
    Window child = 0;
    // A manager may have put the window inside a frame, and its own x and y would then be relative
    // to that frame. Translating its origin to the root window gives screen pixels either way.
    if (!XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return;
    placed_(QPoint(x, y));
}

bool X11WindowPlace::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !window_.internalWinId())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto id = static_cast<xcb_window_t>(window_.internalWinId());
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id)
            readWhenSettled();
        break;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id)
            readWhenSettled();
        break;
    default: break;
    }
    return false;
}

bool X11WindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::MouseButtonRelease)
        readWhenSettled();
    return false;
}

} // namespace chompalot
