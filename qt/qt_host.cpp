#include "qt/qt_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include "qt/author.h"
#include "qt/frontend.h"
#include "qt/message_box_zoom.h"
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
    zoomMessageBox(*box, zoom());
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
    if (frontend_ && frontend_->launcher())
        frontend_->launcher()->bringForward();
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
