#include "qt/zoomed_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <array>

#include "qt/zoomed.h"
#include "shell/zoom.h"

namespace chompalot {

namespace {

bool isArrow(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorArrowUp || element == QStyle::PE_IndicatorArrowDown ||
           element == QStyle::PE_IndicatorArrowLeft || element == QStyle::PE_IndicatorArrowRight;
}

bool zoomsMetric(QStyle::PixelMetric metric)
{
    switch (metric) {
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_MessageBoxIconSize:
        return true;
    default:
        return false;
    }
}

// The 1× rectangle that `rect` is `zoom` times; a remainder of a pixel is
// drawn as a whole one.
QSize unzoomedSize(const QSize& size, int zoom)
{
    return {(size.width() + zoom - 1) / zoom, (size.height() + zoom - 1) / zoom};
}

// Paints what `draw` paints into a 1× rectangle of `option`'s size over
// `target`, each pixel a zoom × zoom square.
template <typename Option, typename Draw>
void drawZoomed(const Option& option, QPainter& painter, int zoom, Draw draw)
{
    Option small(option);
    small.rect = QRect(QPoint(0, 0), unzoomedSize(option.rect.size(), zoom));
    QImage image(small.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        draw(small, imagePainter);
    }
    painter.drawImage(option.rect.topLeft(), scaledSharp(image, zoom));
}

bool hasRadioMark(const QStyleOptionMenuItem& item)
{
    return (item.checkType & QStyleOptionMenuItem::Exclusive) && (item.checked || (item.state & QStyle::State_Sunken));
}

QStyleOptionMenuItem withoutMark(QStyleOptionMenuItem item)
{
    item.checked = false;
    item.state &= ~QStyle::State_Sunken;
    return item;
}

QImage itemPicture(const QStyle& style, QStyleOptionMenuItem item, const QWidget* widget)
{
    QImage image(item.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    item.rect.moveTo(0, 0);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_MenuItem, &item, &painter, widget);
    return image;
}

// Where `style` draws the radio mark of `item`, in the item's own pixels:
// all that differs between the item drawn with its mark and without;
// `marked`, when given, gets the picture with it. The caption and icon are
// left out of both.
QRect markOf(const QStyle& style, QStyleOptionMenuItem item, const QWidget* widget, QImage* marked = nullptr)
{
    item.text.clear();
    item.icon = QIcon();
    const QImage with = itemPicture(style, item, widget);
    const QImage bare = itemPicture(style, withoutMark(item), widget);
    QRect mark;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < with.width(); ++x)
            if (a[x] != b[x])
                mark |= QRect(x, y, 1, 1);
    }
    if (marked)
        *marked = with;
    return mark;
}

} // namespace

ZoomedStyle::ZoomedStyle(int zoom)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), zoom_(zoom),
      plain_(QStyleFactory::create(QApplication::style()->name()))
{
    if (!plain_)
        plain_ = QStyleFactory::create(QStringLiteral("Fusion"));
    plain_->setParent(this);
}

void ZoomedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (zoom_ == 1 || !isArrow(element) || !option || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    drawZoomed(*option, *painter, zoom_, [&](const QStyleOption& small, QPainter& p) {
        plain_->drawPrimitive(element, &small, &p, widget);
    });
}

// The style (Fusion) draws a menu's radio marks in the item itself, sized
// from the item's height, which grows with the font but not its margins: the mark
// would be about twice its 1× size at 3×. The mark of the 1× item is drawn
// instead, each pixel a zoom × zoom square, centred where the style puts
// its own.
void ZoomedStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (zoom_ == 1 || element != CE_MenuItem || !item || !hasRadioMark(*item) || item->rect.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect at = markOf(*baseStyle(), *item, widget);
    QStyleOptionMenuItem small(*item);
    small.rect = QRect(QPoint(0, 0), unzoomedSize(item->rect.size(), zoom_));
    small.maxIconWidth = item->maxIconWidth / zoom_;
    QImage smallPicture;
    const QRect mark = markOf(*plain_, small, widget, &smallPicture);
    if (at.isEmpty() || mark.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QStyleOptionMenuItem bare = withoutMark(*item);
    QProxyStyle::drawControl(element, &bare, painter, widget);
    const QSize size = mark.size() * zoom_;
    const QPoint topLeft = item->rect.topLeft() + at.topLeft() +
                           QPoint((at.width() - size.width()) / 2, (at.height() - size.height()) / 2);
    painter->drawImage(topLeft, scaledSharp(smallPicture.copy(mark), zoom_));
}

void ZoomedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (zoom_ == 1 || control != CC_ComboBox || !combo || combo->rect.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    drawZoomed(*combo, *painter, zoom_, [&](const QStyleOptionComboBox& small, QPainter& p) {
        plain_->drawComplexControl(control, &small, &p, widget);
    });
}

QRect ZoomedStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (zoom_ == 1 || control != CC_ComboBox || !combo)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The parts where the 1× drawing has them, so that the text keeps clear
    // of the zoomed button.
    QStyleOptionComboBox small(*combo);
    small.rect = QRect(QPoint(0, 0), unzoomedSize(combo->rect.size(), zoom_));
    return zoomed(plain_->subControlRect(control, &small, sub, widget), zoom_).translated(combo->rect.topLeft());
}

int ZoomedStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return zoomsMetric(metric) ? value * zoom_ : value;
}

QIcon ZoomedStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (zoom_ == 1)
        return QProxyStyle::standardIcon(icon, option, widget);
    const QIcon base = plain_->standardIcon(icon, option, widget);
    if (base.isNull())
        return base;
    // An icon's pixmap never grows past the largest size it has: the 1×
    // sizes are scaled by hand.
    QIcon result;
    for (const PixelMetric metric : {PM_SmallIconSize, PM_ButtonIconSize, PM_MessageBoxIconSize}) {
        const int side = plain_->pixelMetric(metric, option, widget);
        result.addPixmap(QPixmap::fromImage(scaledSharp(base.pixmap(side, side).toImage(), zoom_)));
    }
    return result;
}

void setZoomedStyle(QWidget& root, int zoom)
{
    // One style for each zoom, for the program's whole run.
    static std::array<ZoomedStyle*, kMaxZoom + 1> styles{};
    QStyle* style = nullptr;
    if (zoom > 1 && zoom <= kMaxZoom) {
        if (!styles[zoom]) {
            styles[zoom] = new ZoomedStyle(zoom);
            styles[zoom]->setParent(qApp);
        }
        style = styles[zoom];
    }
    // A widget that has the style already is left alone: a change of style
    // re-polishes it and lays out anew what it lists (the launcher's sound
    // list, at the start), for nothing.
    const auto give = [style](QWidget& widget) {
        const bool has = style ? widget.testAttribute(Qt::WA_SetStyle) && widget.style() == style
                               : !widget.testAttribute(Qt::WA_SetStyle);
        if (!has)
            widget.setStyle(style);
    };
    give(root);
    for (QWidget* widget : root.findChildren<QWidget*>())
        give(*widget);
}

} // namespace chompalot
