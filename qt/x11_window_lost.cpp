/*
 * Learns from the X server what became of a window, in two ways. The filter object sits in the
 * application's native event stream for its whole life, compares each destroy notice with the
 * widget's current native id, and queues the callback on the event loop. The free function asks
 * the server once, after a delay, for the window's map state and, failing that, its WM_STATE
 * property.
 */
#include "qt/x11_window_lost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

// Xlib's macros (None, Bool, …) clash with Qt's names: include it last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace chompalot {

namespace {

Display* x11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

X11WindowLost::X11WindowLost(const QWidget& window, std::function<void()> lost)
    : window_(window), lost_(std::move(lost))
{
    if (x11Display())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowLost::~X11WindowLost()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WindowLost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // internalWinId() is 0 while the widget has no native window; winId() would create one as a
    // side effect.
    if (eventType != "xcb_generic_event_t" || !window_.internalWinId())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks a notice that a client sent with SendEvent, so it is masked off
    // before the comparison.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != window_.internalWinId())
        return false;
    // Later: the handler may delete this filter, and the window with it.
    QTimer::singleShot(0, QCoreApplication::instance(), lost_);
    // False passes the notice on, so Qt still handles it.
    return false;
}

namespace {

// Mapped, or minimised by the manager (which keeps it unmapped, in the
// iconic state).
bool shownOrIconic(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    if (attributes.map_state == IsViewable)
        return true;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits; the
        // first one is the state.
        iconic = format == 32 && count >= 1 && reinterpret_cast<const unsigned long*>(data)[0] == IconicState;
        XFree(data);
    }
    return iconic;
}

} // namespace

void unlessViewableAfter(QWidget& window, int ms, std::function<void()> notShown)
{
    if (!x11Display())
        return;
    // With the window as context, the timer's call is dropped if the window is deleted first, so
    // the captured reference is never used after its end.
    QTimer::singleShot(ms, &window, [&window, notShown = std::move(notShown)] {
        if (!window.internalWinId() || !shownOrIconic(x11Display(), static_cast<Window>(window.internalWinId())))
            notShown();
    });
}

} // namespace chompalot
