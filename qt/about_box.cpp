/*
 * Builds a fixed-size black window with a picture, a frame over it and rows of caption and value,
 * scaled by one zoom factor. The constructor makes the child widgets once, and Qt's parent
 * ownership frees them with the box. Closing does not destroy the window: the close button and
 * plain Esc both arrive at closeEvent, which hides the box and then runs the callback, so the same
 * object can be shown again.
 */
#include "qt/about_box.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "platform/pictures/picture_set.h"
#include "qt/author.h"
#include "qt/labels.h"
#include "qt/qt_pictures.h"
#include "qt/zoomed.h"

namespace chompalot {

namespace {

const QColor kSilverText(0xC0, 0xC0, 0xC0);
const QColor kWhiteText(255, 255, 255);

// Places and sizes here are in unzoomed pixels; the zoom is applied when the labels are made.
struct Line {
    const char* captionName;
    QString caption;
    QPoint captionAt;
    int captionWidth; // 0: as wide as its text
    const char* valueName;
    QString value;
    QRect valueGeometry;
};

} // namespace

AboutBox::AboutBox(const QImage& foto, std::function<void()> closed, int zoom, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      closed_(std::move(closed)), zoom_(zoom)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About the author..."));
    setFixedSize(zoomed(QSize(275, 224), zoom));
    // At the screen's top-left corner, frame included; once moved by the user
    // it reopens where it was left.
    move(0, 0);
    // The automatic fill paints the palette's Window colour, so the background needs this setting
    // and the palette below together.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Im_Foto"));
    picture->setGeometry(zoomed(QRect(9, 9, kFotoWidth, kFotoHeight), zoom));
    // The label does not scale its pixmap, so the image has to arrive at the size the zoom asks
    // for.
    picture->setPixmap(QPixmap::fromImage(foto));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Drawn over the picture, whose right edge it overhangs by four pixels.
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Foto"));
    bevel->setGeometry(zoomed(QRect(9, 9, 256, 84), zoom));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(zoom);

    // The value boxes share one right edge, 261: 152 + 109, 160 + 101, 136 + 125 and 168 + 93. A
    // changed left edge needs its width changed to match.
    const Line lines[] = {
        {"La_Name1", QStringLiteral("My real name:"), {13, 104}, 67, "La_Name2", kAuthorName, {152, 104, 109, 14}},
        {"La_Place1", QStringLiteral("My birthplace:"), {13, 128}, 81, "La_Place2", kAuthorBirthplace, {160, 128, 101, 14}},
        {"La_Date1", QStringLiteral("My birth date:"), {13, 152}, 89, "La_Date2", kAuthorBirthDate, {160, 152, 101, 14}},
        {"La_Occupation1",
         QStringLiteral("My current occupation:"),
         {13, 176},
         120,
         "La_Occupation2",
         kAuthorOccupation,
         {136, 176, 125, 14}},
        {"La_Hobby1", QStringLiteral("My hobby:"), {13, 200}, 0, "La_Hobby2", kAuthorHobby, {168, 200, 93, 14}},
    };
    for (const Line& line : lines) {
        // The resize below takes the larger of the stored and the needed width: at zoom 2 a stored
        // 67 gives at least 134 pixels, and a stored 0 leaves the text's own width.
        QLabel* caption =
            addLabel(*this, line.captionName, {{line.captionAt, QSize(line.captionWidth, 14)}, line.caption, kSilverText, 11},
                     zoom);
        // Left-aligned, so widening a caption that our font sets a pixel or
        // two wider than the stored size moves none of its text.
        caption->resize(std::max(line.captionWidth * zoom, caption->sizeHint().width()), caption->height());
        addLabel(*this, line.valueName, {line.valueGeometry, line.value, kWhiteText, 11, true, Qt::AlignRight | Qt::AlignTop},
                 zoom);
    }
}

void AboutBox::showInFront()
{
    // show() does nothing for a box already visible, so raising and activating are separate steps.
    show();
    raise();
    activateWindow();
}

void AboutBox::showWithoutKeyboard()
{
    // Set for this one show() and cleared afterwards; left on, it would keep a later showInFront()
    // from activating the box as it is shown.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void AboutBox::closeEvent(QCloseEvent* event)
{
    hide();
    // An ignored close event makes Qt leave the window alone, which is why hide() is called here.
    event->ignore();
    closed_();
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through closeEvent, so the callback runs for Esc as well.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace chompalot
