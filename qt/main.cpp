#include <QApplication>
#include <QIcon>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "qt/close_signals.h"
#include "qt/command_line.h"
#include "qt/desktop_program.h"
#include "qt/store_retry.h"
#include "qt/x11_key_repeat.h"
#include "platform/pictures/picture_names.h"
#include "platform/store/file_store.h"
#include "session/file_roles.h"
#include "session/quote.h"
#include "session/recording_file.h"
#include "session/script.h"
#include "session/trace_file.h"

namespace {

// Every size is in screen pixels; and a Wayland client can neither place nor
// cut its own window, so the program goes through XWayland unless the user
// chose a platform. The X server's shared memory is not used for drawing:
// each picture put through it comes back as a completion event, a second
// wake-up of the program for every repaint, where the few pixels of a
// segment's change cost less sent over the connection.
void chooseDisplaySettings()
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    setenv("QT_XCB_NO_MITSHM", "1", 0);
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
// A recording made before the display opens, which goes if it does not.
std::string partWithoutDisplay;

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
        if (!partWithoutDisplay.empty())
            ::unlink(partWithoutDisplay.c_str());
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

std::filesystem::path startFolder()
{
    const char* start = std::getenv("CHOMPALOT_START_DIR");
    std::error_code error;
    return start && *start ? std::filesystem::path(start) : std::filesystem::current_path(error);
}

// One file, one role: a recording, a trace and a script never share a file,
// nor any of them the settings file or its lock.
std::optional<std::string> sharedFileRefusal(const chompalot::CommandLine& line, const std::filesystem::path& record,
                                             const std::filesystem::path& trace, const std::filesystem::path& play)
{
    using chompalot::session::FileRole;
    // The settings file and its lock alone never share: their place is not
    // even looked up then.
    if (line.record.isEmpty() && line.trace.isEmpty() && line.play.isEmpty())
        return std::nullopt;
    std::vector<FileRole> files;
    if (!line.record.isEmpty()) {
        files.push_back({"--record", record});
        files.push_back({"--record", chompalot::session::RecordingFile::partOf(record)});
    }
    if (!line.trace.isEmpty())
        files.push_back({"--trace", trace});
    if (!line.play.isEmpty())
        files.push_back({"--play", play});
    const std::filesystem::path settings = chompalot::FileSettingsStore::defaultFilePath();
    if (!settings.empty()) {
        files.push_back({"settings", settings});
        files.push_back({"settings", std::filesystem::path(settings.string() + ".lock")});
    }
    const auto shared = chompalot::session::sharedFile(files);
    if (!shared)
        return std::nullopt;
    const FileRole& first = files[shared->first];
    const FileRole& second = files[shared->second];
    if (second.role == "settings")
        return first.role + " names the settings file or its lock, " + chompalot::session::quoted(second.path.string());
    return first.role + " and " + second.role + " name the same file, " + chompalot::session::quoted(second.path.string());
}

// The trace's last lines get this long to reach a slow reader.
constexpr std::chrono::milliseconds kTraceDrainPatience{1000};
std::atomic<bool> traceIncomplete{false};
std::function<void()> finishFiles;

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
    // A trace into a pipe whose reader went away stops with a line of its own; the game goes on.
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path recordPath = fromStartFolder(commandLine.record);
    const std::filesystem::path tracePath = fromStartFolder(commandLine.trace);
    const std::filesystem::path playPath = fromStartFolder(commandLine.play);
    if (const auto refusal = sharedFileRefusal(commandLine, recordPath, tracePath, playPath))
        return refuse(*refusal);

    std::unique_ptr<session::Script> script;
    if (!commandLine.play.isEmpty()) {
        auto read = session::loadScript(playPath.string(), commandLine.play.toLocal8Bit().toStdString());
        if (const auto* message = std::get_if<std::string>(&read)) {
            std::fprintf(stderr, "%s\n", message->c_str());
            return 2;
        }
        script = std::make_unique<session::Script>(std::get<session::Script>(std::move(read)));
    }
    std::string why;
    std::unique_ptr<session::RecordingFile> recording;
    if (!commandLine.record.isEmpty()) {
        recording = session::RecordingFile::create(recordPath, why);
        if (!recording)
            return refuse("cannot write the recording " + session::quoted(recordPath.string()) + ": " + why);
    }
    std::unique_ptr<session::TraceFile> trace;
    if (!commandLine.trace.isEmpty()) {
        trace = session::TraceFile::open(tracePath, startFolder(), why);
        if (!trace) {
            if (recording)
                recording->discard();
            return refuse("cannot write the trace " + session::quoted(tracePath.string()) + ": " + why);
        }
        trace->onFailure([path = tracePath.string()](const std::string& reason) {
            traceIncomplete = true;
            std::fputs(("chompalot: the trace " + session::quoted(path) + " stops here: " + reason + "\n").c_str(), stderr);
        });
    }

    if (recording)
        partWithoutDisplay = recording->partPath().string();
    chooseDisplaySettings();
    const QtMessageHandler defaultHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    partWithoutDisplay.clear();
    releaseHeldMessages();

    QApplication::setApplicationName(QStringLiteral("chompalot"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CHOMPALOT_DESKTOP_ID));
    QApplication::setQuitOnLastWindowClosed(false);

    const session::SystemClock machine;
    // Without a trace the session writes no lines at all.
    session::Session::Flush writeTrace;
    if (trace)
        writeTrace = [&trace](std::string& text) { trace->write(text); };
    FileSettingsStore store;
    StoreRetry storeRetry(store);
    int status = 0;
    int loopStatus = 0;
    {
        DesktopProgram program(machine, store, script.get(), writeTrace, commandLine.zoom);
        session::LiveSession& session = *program.session;
        if (recording) {
            session.record(store.values());
            // Synced at once, which finds a full disk before any window.
            if (!recording->rewrite(session.recordingSetup())) {
                recording->discard();
                return refuse("cannot write the recording " + session::quoted(recording->partPath().string()) + ": " +
                              recording->failure());
            }
            recording->onFailure([part = recording->partPath().string()](const std::string& reason) {
                std::fputs(("chompalot: cannot write the recording " + session::quoted(part) + ": " + reason +
                            "; the game goes on unrecorded\n")
                               .c_str(),
                           stderr);
            });
            session.recordTo(*recording);
        }
        // Both files are finished on every way out: after the event loop, and
        // from exit() too, which Qt calls itself when the display goes away.
        finishFiles = [&] {
            session.endTrace();
            if (recording && !session.finishRecording(why))
                status = refuse("cannot write the recording " + session::quoted(recordPath.string()) + ": " + why +
                                "; what was recorded is in " + session::quoted(recording->partPath().string()));
            if (trace && (!trace->finish(kTraceDrainPatience) || traceIncomplete))
                status = refuse("the trace " + session::quoted(tracePath.string()) + " is incomplete");
        };
        std::atexit([] {
            if (finishFiles)
                std::exchange(finishFiles, nullptr)();
        });
        closeOnTermination([&program] {
            program.frontend.input(session::CloseEvent{});
            // Also while a box is up, which would otherwise hold the end back.
            QCoreApplication::exit(0);
        });
        // Decoding the icon and handing it to the window system takes a while of
        // the start: the launcher comes first, and every window takes the icon a
        // moment later. So does the press-only key repeat, whose three replies
        // from the server would each hold the launcher's first picture back,
        // and which matters only to a key held down on the device.
        program.frontend.whenOnScreen([] {
            chompalot::askForPressOnlyKeyRepeat();
            QIcon icon;
            for (int size : kWindowIconSizes)
                icon.addFile(QStringLiteral(":/icon/chompalot-%1.bmp").arg(size));
            QApplication::setWindowIcon(icon);
        });
        program.start();
        loopStatus = program.host.ended() ? 0 : QApplication::exec();
        std::exchange(finishFiles, nullptr)();
        if (!session.endLine().empty())
            std::fputs(session.endLine().c_str(), stdout);
    }
    // The close step, once the windows and the sound are gone: what the store
    // still keeps gets its last few seconds to land, then it is lost.
    storeRetry.closeStep();
    return status != 0 ? status : loopStatus;
}
