#include "qt/launcher_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

#include "shell/launcher.h"
#include "platform/pictures/picture_set.h"
#include "qt/author.h"
#include "qt/labels.h"
#include "qt/qt_pictures.h"
#include "qt/zoomed.h"
#include "qt/zoomed_style.h"

namespace chompalot {

namespace {

// The sound list's entries are as tall as its font's cells.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// The list's popup (a window with its view and scrollers) is made when it is
// first opened rather than before the launcher's first picture; its entries'
// delegate, which belongs to the popup's view, waits for it.
class SoundList final : public QComboBox {
public:
    SoundList(int entryHeight, QWidget* parent) : QComboBox(parent), entryHeight_(entryHeight) {}

    void showPopup() override
    {
        if (entryHeight_ > 0)
            setItemDelegate(new FixedHeightDelegate(std::exchange(entryHeight_, 0), this));
        QComboBox::showPopup();
    }

private:
    int entryHeight_;
};

const QColor kWhiteText(255, 255, 255);
const QColor kAquaText(0, 255, 255);

} // namespace

LauncherDialog::LauncherDialog(const QImage& piccina, Handlers handlers, int zoom)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), close_(std::move(handlers.close))
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("About Chompalot..."));
    setFixedSize(zoomed(QSize(TSplashForm::Width, TSplashForm::Height), zoom));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The sound list's font, which it takes from here as it is made: a font
    // set on the list itself would build its popup at once.
    // Arial of cell height 13 has characters 11 pixels high.
    setFont(arialFont(11 * zoom));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Im_Piccina"));
    picture->setGeometry(zoomed(QRect(44, 56, kPiccinaWidth, kPiccinaHeight), zoom));
    picture->setPixmap(QPixmap::fromImage(piccina));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    addLabel(*this, "La_Title",
             {{-16, 16, 288, 15}, QStringLiteral("Chompalot (Zorvex, Snapjoy series)"), kWhiteText, 12, true, centred}, zoom);
    addLabel(*this, "La_Version", {{26, 32, 204, 15}, QStringLiteral("Version S3/1.00"), kWhiteText, 12, true, centred}, zoom);
    addLabel(*this, "La_Released", {{8, 189, 241, 13}, kCreditLine, kWhiteText, 11, false, centred}, zoom);

    auto* http = new LinkLabel(*this, std::move(handlers.http));
    applyLook(*http, "La_Http", {{26, 213, 204, 15}, kWebAddress, kAquaText, 12, false, centred, true}, zoom);
    auto* email = new LinkLabel(*this, std::move(handlers.email));
    applyLook(*email, "La_Email", {{16, 237, 225, 15}, kEmailAddress, kAquaText, 12, false, centred, true}, zoom);

    addLabel(*this, "La_Sound", {{26, 269, 100, 14}, QStringLiteral("Select sound mode:"), kWhiteText, 11}, zoom);

    soundList_ = new SoundList(13 * zoom, this);
    soundList_->setObjectName(QStringLiteral("CB_Sound"));
    soundList_->setGeometry(zoomed(QRect(133, 266, 97, 21), zoom));
    soundList_->setEditable(false);
    soundList_->setFocusPolicy(Qt::NoFocus);
    QPalette field = soundList_->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        field.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        field.setColor(role, Qt::black);
    soundList_->setPalette(field);
    for (std::string_view entry : kSoundEntries)
        soundList_->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    soundList_->setCurrentIndex(-1);
    connect(soundList_, &QComboBox::activated, this, [pick = std::move(handlers.pick)](int index) { pick(index); });

    playButton_ = new QPushButton(QStringLiteral("- PLAY -"), this);
    playButton_->setObjectName(QStringLiteral("Puls_Play"));
    playButton_->setGeometry(zoomed(QRect(95, 302, 65, 25), zoom));
    // The plain sans of the labels stands in for the button's MS Sans Serif too.
    playButton_->setFont(arialFont(11 * zoom, true));
    playButton_->setCursor(Qt::PointingHandCursor);
    playButton_->setFocusPolicy(Qt::NoFocus);
    playButton_->setAutoDefault(false);
    connect(playButton_, &QPushButton::clicked, this, [play = std::move(handlers.play)] { play(); });
    setZoomedStyle(*this, zoom);
}

void LauncherDialog::setSelection(int index) { soundList_->setCurrentIndex(index); }

void LauncherDialog::setPlayEnabled(bool enabled) { playButton_->setEnabled(enabled); }

void LauncherDialog::centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window is first shown its frame is not known yet and the
    // client area is centred instead.
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

bool LauncherDialog::event(QEvent* event)
{
    // A window manager frames the window once it is shown: centred again
    // then, frame and all.
    if (event->type() == QEvent::Move && !centredWithFrame_ && isVisible() && frameGeometry().size() != size()) {
        centredWithFrame_ = true;
        centre();
    }
    return QWidget::event(event);
}

void LauncherDialog::bringForward()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void LauncherDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    close_();
}

void LauncherDialog::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Queued: the paint reaches the screen when every widget has painted.
    if (firstPainted_)
        QTimer::singleShot(0, this, std::exchange(firstPainted_, nullptr));
}

} // namespace chompalot
