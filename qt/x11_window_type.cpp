/*
 * Replaces the window's type property with a single atom, through Xlib on Qt's own display
 * connection.
 */
#include "qt/x11_window_type.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, …) clash with Qt's names: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace chompalot {

void setX11WindowType(QWidget& window, X11WindowType type)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // internalWinId() stays 0 until the native window exists and does not create it, so a call
    // made too early changes nothing.
    if (!display || !window.internalWinId())
        return;
    const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom value = XInternAtom(
        display, type == X11WindowType::Normal ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    XChangeProperty(display, static_cast<Window>(window.internalWinId()), property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    // A property change has no reply to wait for and may sit in Xlib's buffer; the flush sends it
    // now.
    XFlush(display);
}

} // namespace chompalot
