/*
 * Takes the program from its command line to Qt's event loop. Help, version and refused arguments
 * are answered before any display is opened. Otherwise the display settings go into the
 * environment, the application object is made with Qt's messages held back, and only then are the
 * clock, the program and its windows built.
 */
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/qt/clock_driver.h"
#include "shell/qt/command_line.h"
#include "shell/qt/desktop_program.h"
#include "shell/qt/x11_key_repeat.h"

namespace {

// Every size is in screen pixels; and a Wayland client can neither place nor
// cut its own window, so the program goes through XWayland unless the user
// chose a platform.
void chooseDisplaySettings()
{
    // The last 0 leaves a value the user has already set as it is.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// While the application object opens the display Qt's own lines are held
// back: if no display opens they would only repeat, at length, what our one
// line says.
struct HeldMessage {
    QtMsgType type;
    // The context holds the category as a bare pointer, so its text is copied to last until the
    // release.
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// A fatal message becomes one line on stderr and exit status 1; each other message is queued in
// order.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::string line = "chompalot: cannot open the display";
        // "xcb" is what chooseDisplaySettings picks itself, so only another platform is named;
        // with DISPLAY at ":5" the line ends in ":5" in quotes.
        if (platform && std::string(platform) != "xcb")
            line += std::string(" (platform \"") + platform + "\")";
        else if (display && *display)
            line += std::string(" \"") + display + "\"";
        else
            line += " (DISPLAY is not set)";
        line += "\n";
        std::fputs(line.c_str(), stderr);
        // Qt would abort once a fatal message's handler returned, so the process ends here.
        _exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", message});
}

void releaseHeldMessages()
{
    for (const HeldMessage& held : heldMessages)
        qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    heldMessages.clear();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const chompalot::CommandLine commandLine = chompalot::parseCommandLine(arguments);
    switch (commandLine.action) {
    case chompalot::CommandLine::Action::Run: break;
    case chompalot::CommandLine::Action::Help:
    case chompalot::CommandLine::Action::Version:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        // Output that could not be written, as on a full disk, gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    case chompalot::CommandLine::Action::Refuse: std::fputs(commandLine.text.toLocal8Bit().constData(), stderr); return 2;
    }

    // Must come before the application object, which reads these variables as it is built.
    chooseDisplaySettings();
    const QtMessageHandler defaultHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    releaseHeldMessages();

    QApplication::setApplicationName(QStringLiteral("chompalot"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CHOMPALOT_DESKTOP_ID));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/chompalot-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // The launcher can be hidden before the device window is shown; the program ends through
    // QtHost::endProgram instead.
    QApplication::setQuitOnLastWindowClosed(false);
    chompalot::askForPressOnlyKeyRepeat();

    const chompalot::SteadyClock clock;
    chompalot::DesktopProgram program(clock);
    program.start();
    return QApplication::exec();
}
