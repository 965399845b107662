/*
 * Builds the fixed-place text labels of the windows: a look given at zoom 1 is scaled, then put on
 * a new or an existing QLabel, clickable ones included.
 */
#include "qt/labels.h"

#include <QMouseEvent>

#include "qt/zoomed.h"

namespace chompalot {

QFont arialFont(int pixelSize, bool bold, bool underline)
{
    QFont font(kArialFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void applyLook(QLabel& label, const char* name, const LabelLook& look, int zoom)
{
    label.setObjectName(QString::fromLatin1(name));
    label.setGeometry(zoomed(look.geometry, zoom));
    label.setText(look.text);
    // Without this QLabel guesses the format, and text resembling markup would be rendered as rich
    // text.
    label.setTextFormat(Qt::PlainText);
    label.setFont(arialFont(look.pixelSize * zoom, look.bold, look.underline));
    label.setAlignment(look.alignment);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, look.colour);
    label.setPalette(palette);
}

QLabel* addLabel(QWidget& parent, const char* name, const LabelLook& look, int zoom)
{
    // The parent owns the label and deletes it.
    auto* label = new QLabel(&parent);
    applyLook(*label, name, look, zoom);
    return label;
}

LinkLabel::LinkLabel(QWidget& parent, std::function<void()> onClick) : QLabel(&parent), onClick_(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the label that was pressed even if the pointer has left it, so
    // dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClick_();
    QLabel::mouseReleaseEvent(event);
}

} // namespace chompalot
