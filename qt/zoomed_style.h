#pragma once

#include <QProxyStyle>

namespace chompalot {

// The desktop's style with what it sizes from the screen's DPI alone drawn at
// the zoom as well: the drop-down's button and arrow, the arrows (a submenu's),
// a menu's radio marks and the standard icons (a message box's, a button's)
// are drawn as at 1× and each pixel made a zoom × zoom square; the icons'
// sizes grow with them.
class ZoomedStyle final : public QProxyStyle {
public:
    explicit ZoomedStyle(int zoom);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

private:
    int zoom_;
    // The same style unwrapped, which draws and measures the 1× pictures:
    // the wrapped one would ask this proxy again, at the zoom.
    QStyle* plain_;
};

// Gives `root` and the widgets in it the style of `zoom`; at 1× the
// application's own, untouched.
void setZoomedStyle(QWidget& root, int zoom);

} // namespace chompalot
