#pragma once

class QWidget;

namespace chompalot {

enum class X11WindowType { Normal, PopupMenu };

// Gives a window that one type alone in its _NET_WM_WINDOW_TYPE, once it has
// its native window and before it is mapped. Qt marks a frameless window with
// KDE's override type before the normal one, which some managers take as a
// window to keep above the others, and gives its menus the normal type.
// Does nothing off X11.
void setX11WindowType(QWidget& window, X11WindowType type);

} // namespace chompalot
