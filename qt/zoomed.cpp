/*
 * Measures the primary screen for the zoom, and enlarges pictures and fonts by whole factors.
 * Without a screen the measures come out as 0.
 */
#include "qt/zoomed.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstring>

namespace chompalot {

QRect availableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

ScreenRoom screenRoom()
{
    const QRect area = availableArea();
    return {area.width(), area.height()};
}

int screenWidthAt(int zoom)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? unzoomed(screen->geometry().width(), zoom) : 0;
}

QImage scaledSharp(const QImage& image, int zoom)
{
    if (zoom == 1 || image.isNull())
        return image;
    // The loops below copy whole QRgb values, so a picture of another depth is converted first; a
    // 32-bit one keeps its format.
    const QImage source = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.width() * zoom, source.height() * zoom, source.format());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y * zoom));
        // At zoom 3 the source pixel 2 fills pixels 6, 7 and 8 of the row; the finished row is
        // then copied to the two below it.
        for (int x = 0; x < source.width(); ++x)
            for (int i = 0; i < zoom; ++i)
                out[x * zoom + i] = in[x];
        for (int i = 1; i < zoom; ++i)
            std::memcpy(result.scanLine(y * zoom + i), out, static_cast<std::size_t>(result.bytesPerLine()));
    }
    return result;
}

QFont zoomedFont(QFont font, int zoom)
{
    if (zoom == 1)
        return font;
    // pixelSize() is -1 for a font that was set in points.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * zoom);
    else
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

} // namespace chompalot
