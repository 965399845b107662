#include "qt/message_box_zoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>

#include "qt/zoomed.h"
#include "qt/zoomed_style.h"

namespace chompalot {

void zoomMessageBox(QMessageBox& box, int zoom)
{
    box.setFont(zoomedFont(QApplication::font(&box), zoom));
    setZoomedStyle(box, zoom);
    // The box wraps its text at about 420 pixels whatever the font, which
    // would keep a zoomed box as narrow as at 1×: it wraps at zoom times that.
    // Measured in the zoomed font, which the label takes from the box only
    // once it is shown.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(
            zoom == 1 ? 0 : std::min(QFontMetrics(box.font()).horizontalAdvance(label->text()) + zoom, 420 * zoom));
    // The icons are the style's, taken again now that it is the zoom's.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok); ok && !ok->icon().isNull())
        ok->setIcon(box.style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, ok));
    // Setting the icon sizes the box to its new contents too.
    box.setIcon(box.icon());
}

} // namespace chompalot
