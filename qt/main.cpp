#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pictures/picture_names.h"
#include "qt/close_signals.h"
#include "qt/command_line.h"
#include "qt/desktop_program.h"
#include "qt/x11_key_repeat.h"
#include "session/file_output.h"
#include "session/script.h"

namespace {

// Every size is in screen pixels; and a Wayland client can neither place nor
// cut its own window, so the program goes through XWayland unless the user
// chose a platform.
void chooseDisplaySettings()
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// While the application object opens the display Qt's own lines are held
// back: if no display opens they would only repeat, at length, what our one
// line says.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::string line = "chompalot: cannot open the display";
        if (platform && std::string(platform) != "xcb")
            line += std::string(" (platform \"") + platform + "\")";
        else if (display && *display)
            line += std::string(" \"") + display + "\"";
        else
            line += " (DISPLAY is not set)";
        line += "\n";
        std::fputs(line.c_str(), stderr);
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

// A path on the command line is taken from the folder the command was
// started in: the installed command starts the program in its run folder and
// names that folder in CHOMPALOT_START_DIR.
std::filesystem::path fromStartFolder(const QString& given)
{
    const std::filesystem::path path(given.toLocal8Bit().toStdString());
    const char* start = std::getenv("CHOMPALOT_START_DIR");
    if (path.is_absolute() || !start || !*start)
        return path;
    return std::filesystem::path(start) / path;
}

int refuse(const std::string& line)
{
    std::fputs(("chompalot: " + line + "\n").c_str(), stderr);
    return 2;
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
        return std::fflush(stdout) == 0 ? 0 : 1;
    case chompalot::CommandLine::Action::Refuse: std::fputs(commandLine.text.toLocal8Bit().constData(), stderr); return 2;
    }

    using namespace chompalot;
    std::unique_ptr<session::Script> script;
    if (!commandLine.play.isEmpty()) {
        auto read = session::loadScript(fromStartFolder(commandLine.play).string(), commandLine.play.toLocal8Bit().toStdString());
        if (const auto* message = std::get_if<std::string>(&read)) {
            std::fprintf(stderr, "%s\n", message->c_str());
            return 2;
        }
        script = std::make_unique<session::Script>(std::get<session::Script>(std::move(read)));
    }
    const std::filesystem::path recordPath = fromStartFolder(commandLine.record);
    std::string why;
    if (!commandLine.record.isEmpty() && !session::folderTakesFiles(recordPath, why))
        return refuse("cannot write the recording '" + recordPath.string() + "': " + why);
    FILE* trace = nullptr;
    if (!commandLine.trace.isEmpty()) {
        const std::filesystem::path tracePath = fromStartFolder(commandLine.trace);
        trace = std::fopen(tracePath.c_str(), "w");
        if (!trace)
            return refuse("cannot write the trace '" + tracePath.string() + "': " + std::strerror(errno));
    }

    chooseDisplaySettings();
    const QtMessageHandler defaultHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    releaseHeldMessages();

    QApplication::setApplicationName(QStringLiteral("chompalot"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CHOMPALOT_DESKTOP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    chompalot::askForPressOnlyKeyRepeat();

    const session::SystemClock machine;
    const auto writeTrace = [trace](std::string& text) {
        if (trace)
            std::fwrite(text.data(), 1, text.size(), trace);
    };
    DesktopProgram program(machine, script.get(), writeTrace, commandLine.zoom);
    session::LiveSession& session = *program.session;
    if (!commandLine.record.isEmpty())
        session.record(program.store.values());
    closeOnTermination([&program] {
        program.frontend.input(session::CloseEvent{});
        // Also while a box is up, which would otherwise hold the end back.
        QCoreApplication::exit(0);
    });
    // Decoding the six sizes of the icon and handing them to the window
    // system takes as long as a third of the start: the launcher comes first,
    // and every window takes the icon a moment later.
    program.frontend.whenOnScreen([] {
        QIcon icon;
        for (int size : kIconSizes)
            icon.addFile(QStringLiteral(":/icon/chompalot-%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
    program.start();
    int status = program.host.ended() ? 0 : QApplication::exec();

    session.flushTrace();
    if (trace && std::fclose(trace) != 0)
        status = refuse(std::string("the trace is incomplete: ") + std::strerror(errno));
    if (!commandLine.record.isEmpty() && !session::writeWholeFile(recordPath, session.recording(), why))
        status = refuse("cannot write the recording '" + recordPath.string() + "': " + why);
    if (!session.endLine().empty())
        std::fputs(session.endLine().c_str(), stdout);
    return status;
}
