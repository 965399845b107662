#include "qt/x11_key_repeat.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, …) clash with Qt's names: include it last.
#include <X11/XKBlib.h>

namespace chompalot {

void askForPressOnlyKeyRepeat()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display())
        XkbSetDetectableAutoRepeat(x11->display(), True, nullptr);
}

} // namespace chompalot
