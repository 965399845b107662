#include "qt/qt_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "qt/author.h"
#include "qt/frontend.h"
#include "qt/zoomed.h"

namespace chompalot {

int QtHost::screenWidth() { return screenWidthAt(zoom()); }

int QtHost::zoom() const { return frontend_ ? frontend_->zoom() : kMinZoom; }

void QtHost::beep() { QApplication::beep(); }

void QtHost::messageBox(BoxIcon icon, const std::string& caption, const std::string& text)
{
    // The handler goes on at once, as if the box had been answered at that
    // moment, which is how a replay answers it: the box only holds the user's
    // input back until it is dismissed, and the device's timers tick meanwhile.
    // The box belongs to the device window, in front of which the manager
    // keeps it.
    auto* box = new QMessageBox(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                                QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                                frontend_ ? &frontend_->device() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    if (const int z = zoom(); z > 1) {
        box->setFont(zoomedFont(box->font(), z));
        // The box wraps its text at about 420 pixels whatever the font, which
        // would keep a zoomed box as narrow as at 1×: it wraps at z times that.
        // Measured in the zoomed font, which the label takes from the box
        // only once it is shown.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setMinimumWidth(std::min(QFontMetrics(box->font()).horizontalAdvance(label->text()) + z, 420 * z));
        if (icon == BoxIcon::Error) {
            // An icon's pixmap is never larger than the largest size it has:
            // the 1× one is scaled, each pixel a z × z square.
            const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
            const QImage icon1 =
                box->style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box).pixmap(side, side).toImage();
            box->setIconPixmap(QPixmap::fromImage(scaledSharp(icon1, z)));
        }
    }
    if (icon == BoxIcon::Error) {
        ++openErrorBoxes_;
        QObject::connect(box, &QDialog::finished, box, [this] {
            --openErrorBoxes_;
            if (ended_ && openErrorBoxes_ == 0)
                QCoreApplication::exit(0);
        });
    }
    if (frontend_)
        QObject::connect(box, &QDialog::finished, &frontend_->device(), [this] { frontend_->takeKeyboard(); });
    // Shown once the handler is over and the window system has been shown
    // what it changed: PLAY's first-run box then opens over the device that
    // PLAY has put on the screen, centred on it, and is mapped after it.
    QTimer::singleShot(0, box, [box] {
        box->show();
        box->raise();
        box->activateWindow();
    });
}

void QtHost::openDocument(const std::string& relativePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(relativePath))));
}

void QtHost::openLink(Link link) { QDesktopServices::openUrl(QUrl(link == Link::Email ? kEmailLink : kWebAddress)); }

void QtHost::showAbout()
{
    if (frontend_)
        frontend_->about().showInFront();
}

void QtHost::bringLauncherForward()
{
    if (frontend_)
        frontend_->launcher().bringForward();
}

void QtHost::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    // An error that is still up (the sound folder's) is read before the
    // program goes; any other box goes with it (a playback's end).
    if (openErrorBoxes_ == 0)
        QCoreApplication::exit(0);
}

} // namespace chompalot
