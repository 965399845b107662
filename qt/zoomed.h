#pragma once

#include <QFont>
#include <QImage>
#include <QRect>

#include "device/controls.h"
#include "shell/zoom.h"

namespace chompalot {

// Sizes and places in the program's own pixels, drawn `zoom` times larger.
inline QRect zoomed(const QRect& r, int zoom) { return {r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom}; }
inline QSize zoomed(const QSize& s, int zoom) { return s * zoom; }
inline QPoint zoomed(const QPoint& p, int zoom) { return p * zoom; }
// A control's rectangle in the window.
inline QRect zoomed(const Rect& r, int zoom) { return zoomed(QRect(r.left, r.top, r.width, r.height), zoom); }

// The program's pixel that a screen pixel lies in; rounded toward minus
// infinity, so that the pixels left of and above a window fall outside it too.
inline int unzoomed(int screenPixel, int zoom)
{
    return screenPixel >= 0 ? screenPixel / zoom : -((-screenPixel + zoom - 1) / zoom);
}
inline QPoint unzoomed(const QPoint& p, int zoom) { return {unzoomed(p.x(), zoom), unzoomed(p.y(), zoom)}; }

// What the primary screen leaves to windows, which the zoom must fit: its
// available area (without docks and panels).
ScreenRoom screenRoom();
QRect availableArea();
// The primary screen's width as the logic sees it at `zoom`: z times smaller
// at zoom z; 0 without a screen.
int screenWidthAt(int zoom);

// Each pixel becomes a zoom × zoom square, as sharp as at 1×.
QImage scaledSharp(const QImage& image, int zoom);

// The font with its size `zoom` times larger, in whatever unit it was given.
QFont zoomedFont(QFont font, int zoom);

} // namespace chompalot
