/*
 * Carries out on the desktop what the program's logic asks for: the time, beeps, message boxes,
 * documents, links and the end of the run. What concerns the program's own windows goes through
 * frontend_ and is skipped while that is null. A message box runs an event loop of its own, so
 * other handlers can run before messageBox returns.
 */
#include "shell/qt/qt_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <chrono>
#include <ctime>

#include "shell/qt/author.h"
#include "shell/qt/frontend.h"

namespace chompalot {

uint32_t QtHost::utcMillisecondsOfDay()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The remainder stays below 86,400,000 and so fits 32 bits; 90,000,000 ms gives 3,600,000, one
    // o'clock.
    return static_cast<uint32_t>(sinceEpoch % (24LL * 60 * 60 * 1000));
}

LocalTime QtHost::localTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

int QtHost::screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::messageBox(BoxIcon icon, const std::string& caption, const std::string& text)
{
    // The handler that asks is still running; what it has done so far (the
    // device window moved, the launcher hidden, timers started) shows while
    // the box is up, and the device's timers tick meanwhile.
    if (frontend_)
        frontend_->refresh();
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtHost::openDocument(const std::string& relativePath)
{
    // The path is taken from the working directory at the time of the call.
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
    // exit() only tells the event loop to return, so the caller runs on and may ask again; the
    // flag makes that do nothing.
    ended_ = true;
    QCoreApplication::exit(0);
}

} // namespace chompalot
