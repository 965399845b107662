/*
 * Drives the program's logic along a time line in milliseconds. Each step sets the world's clock,
 * marks the trace's starting point, runs a handler and then writes the line of what it changed;
 * that order must hold, or changes land on the wrong line. Lines gather in a buffer that is handed
 * to the flush function when large or on request. Once the world reports the program ended, later
 * events are dropped.
 */
#include "session/session.h"

#include <type_traits>

namespace chompalot::session {

namespace {

// The events that the session itself runs, not the program's inputs.
template <typename E>
inline constexpr bool kSessionsOwn =
    std::is_same_v<E, ClockEvent> || std::is_same_v<E, LocalEvent> || std::is_same_v<E, ScreenEvent> ||
    std::is_same_v<E, PlaceEvent> || std::is_same_v<E, DumpEvent>;

} // namespace

Session::Session(HostServices& host, SoundEngine& engine, SettingsStore& store, WallTime wall, Flush flush)
    : world_(host, engine, store, wall), program_(world_, world_, world_, world_), lines_(program_, world_),
      flush_(std::move(flush))
{
    // The splash form exists only once program_ is built, and program_ is itself built on world_,
    // so the launcher can be attached no earlier than here.
    world_.watchLauncher(program_.splash);
}

void Session::flushIfLarge()
{
    // The limit is 65536 bytes: a buffer of exactly that size still waits, one byte more is handed
    // over.
    if (out_.size() > (1u << 16))
        flush();
}

void Session::flush()
{
    if (flush_)
        flush_(out_);
    // Emptied here whatever the flush function did with the text, so nothing is handed over twice;
    // without a flush function the text is simply dropped.
    out_.clear();
}

void Session::writeLine(int64_t at, std::string_view event)
{
    if (!flush_)
        return;
    lines_.write(out_, at, event);
    flushIfLarge();
}

void Session::start()
{
    world_.setNow(0);
    // Drops items recorded before the start, so that the first line holds only what
    // program_.start() did.
    lines_.mark();
    program_.start();
    writeLine(0, "start");
}

std::optional<int64_t> Session::nextDue() const
{
    if (ended())
        return std::nullopt;
    const auto due = program_.form1.timers.nextDue();
    return due ? std::optional<int64_t>(due->at) : std::nullopt;
}

void Session::runTicks(int64_t until)
{
    // The first callback puts the clock at the tick's own deadline, not at `until`, and marks; the
    // second names the timer in the line.
    program_.form1.runDueTicks(
        until,
        [&](int64_t at) {
            world_.setNow(at);
            lines_.mark();
        },
        [&](TimerId id) { writeLine(world_.nowMs(), timerName(id)); });
}

void Session::handle(int64_t at, const Action& action, std::string_view text)
{
    if (ended())
        return;
    runTicks(at);
    // A tick may just have ended the program, and then the event must not run.
    if (ended())
        return;
    world_.setNow(at);
    lines_.mark();
    // A dump runs no handler and goes into the buffer even without a flush function, unlike the
    // lines of writeLine().
    if (std::holds_alternative<DumpEvent>(action)) {
        lines_.writeState(out_, at, "dump");
        flushIfLarge();
    } else {
        run(action);
        writeLine(at, text);
    }
}

std::string Session::end(int64_t at)
{
    runTicks(at);
    // A program already ended gets no end line, and the caller sees an empty string.
    if (ended())
        return {};
    world_.setNow(at);
    std::string line;
    // Built apart from out_ so that the caller gets the very text the trace gets. Below the size
    // limit it stays in out_ until flush() is called.
    lines_.writeState(line, at, "end");
    out_ += line;
    flushIfLarge();
    return line;
}

void Session::run(const Action& action)
{
    if (const auto* clock = std::get_if<ClockEvent>(&action))
        world_.setClock(clock->utcMs);
    else if (const auto* local = std::get_if<LocalEvent>(&action))
        world_.setLocalMinutes(local->minutes);
    else if (const auto* screen = std::get_if<ScreenEvent>(&action))
        world_.keepScreenWidth(screen->width);
    else if (const auto* place = std::get_if<PlaceEvent>(&action)) {
        // The window system's own move: no handler runs.
        program_.form1.Left = place->left;
        // The move still shows in the event's line, since mark() took the old place before run()
        // was called.
        program_.form1.Top = place->top;
    } else
        runInput(program_, action);
}

void runInput(Program& program, const Action& action)
{
    TForm1& form1 = program.form1;
    TSplashForm& splash = program.splash;
    // An event type with neither a branch here nor a place in kSessionsOwn stops the build; one of
    // the session's own events passes through and does nothing.
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PickEvent>)
                splash.pick(e.index);
            else if constexpr (std::is_same_v<E, PlayEvent>)
                splash.Puls_PlayClick();
            else if constexpr (std::is_same_v<E, MouseButtonEvent>)
                e.down ? form1.mouseDown(e.control, e.button, e.x, e.y) : form1.mouseUp(e.control, e.button, e.x, e.y);
            else if constexpr (std::is_same_v<E, MouseMoveEvent>)
                form1.mouseMove(e.control, e.held, e.x, e.y);
            else if constexpr (std::is_same_v<E, KeyEvent>)
                e.down ? form1.FormKeyDown(e.code) : form1.FormKeyUp(e.code);
            else if constexpr (std::is_same_v<E, MenuEvent>)
                splash.menuCommand(e.item);
            else if constexpr (std::is_same_v<E, LinkEvent>)
                e.link == Link::Email ? splash.La_EmailClick() : splash.La_HttpClick();
            else if constexpr (std::is_same_v<E, CloseEvent>)
                form1.Close();
            else
                static_assert(kSessionsOwn<E>, "every event of the table is run");
        },
        action);
}

} // namespace chompalot::session
