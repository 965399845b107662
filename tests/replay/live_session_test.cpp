// The live session against the replay: what it records replays to what it
// traced, also when the machine's clock is set and its zone changes during
// the session, and when the process was stopped for a while; a playback
// traces what the replay prints.
#include <gtest/gtest.h>

#include "session/civil_time.h"
#include "session/live_session.h"
#include "testing/world.h"
#include "tools/replay/replay_world.h"
#include "tools/replay/runner.h"

namespace {

using namespace chompalot;
using namespace chompalot::replay;
using chompalot::testing::ManualMachineClock;

void appendToString(std::string&, void*) {}

std::string replayed(const std::string& text)
{
    auto parsed = session::parseScript(text);
    if (const auto* error = std::get_if<session::ScriptError>(&parsed))
        return "bad script at line " + std::to_string(error->line) + ": " + error->message;
    std::string out;
    runScriptTo(std::get<session::Script>(parsed), out, appendToString, nullptr);
    return out;
}

// A live program around the session: the replay's quiet world stands for the
// screen, the boxes and the sound, on the test's machine clock.
// The steady clock does not start with the program: the program starts at
// its 7,000,000, when the wall clock reads 09:07:30.250, one hour ahead.
ManualMachineClock machineAtStart()
{
    ManualMachineClock machine;
    machine.steady = 7'000'000;
    machine.utcAtZero = *session::parseUtcTimestamp("2026-03-05T09:07:30.250Z") - machine.steady;
    machine.offset = 60;
    return machine;
}

struct Live {
    explicit Live(std::vector<StoredValue> stored, bool traced = true) : traced(traced), store(stored)
    {
        session.record(stored);
        session.start();
    }
    void at(int64_t t) { machine.steady = 7'000'000 + t; }
    void input(int64_t t, const session::Action& action)
    {
        at(t);
        session.input(action);
    }
    void mouse(int64_t t, ControlId control)
    {
        input(t, session::MouseButtonEvent{true, control, MouseButton::Left, 4, 4});
        input(t + 60, session::MouseButtonEvent{false, control, MouseButton::Left, 4, 4});
    }
    // The clock driver's wake-ups, each at its deadline, up to `t` on the steady clock.
    void wakeUpsUntil(int64_t t)
    {
        while (const auto due = session.nextDue()) {
            const int64_t steady = session.steadyMsAt(*due);
            if (steady > 7'000'000 + t)
                break;
            machine.steady = steady;
            session.runDue();
        }
        at(t);
    }

    bool traced;
    session::Script screen;
    ReplayWorld world{screen};
    session::ScriptStore store;
    ManualMachineClock machine = machineAtStart();
    std::string trace;
    session::LiveSession session{machine, world, world.sounds(), store, world.screenWidth(),
                                 traced ? session::Session::Flush([this](std::string& text) { trace += text; })
                                        : session::Session::Flush()};
};

TEST(LiveSession, ARecordingWithTheClockSetAndTheZoneChangedReplaysToItsTrace)
{
    Live live({{"hiscorea", " 120 "}, {"SoundMode", "2"}, {"FirstRun", "1"}});
    live.input(150, session::PlayEvent{});
    live.mouse(1000, ControlId::Puls_Time);
    // Drift within half a second, exactly half a second included, is no setting of the clock.
    live.machine.utcAtZero += 500;
    live.at(1800);
    live.session.runDue();
    // Set five hours ahead at 2500; the zone moves to five hours behind at 4200.
    live.machine.utcAtZero += 5 * 3'600'000;
    live.at(2500);
    live.session.runDue();
    live.wakeUpsUntil(4199);
    live.machine.offset = -300;
    live.mouse(4200, ControlId::Puls_Time);
    live.mouse(4600, ControlId::Puls_GameA); // out of the watch onto the power-on display
    live.mouse(5000, ControlId::Puls_GameA); // Game A starts: Randomize at 8000
    live.wakeUpsUntil(8999);
    live.input(9000, session::KeyEvent{true, 39});
    live.input(9100, session::KeyEvent{false, 39});
    live.input(9500, session::CloseEvent{});
    ASSERT_TRUE(live.session.ended());
    live.session.flushTrace();

    const std::string recording = live.session.recording();
    // 09:07:30.250 at the start; at 2500 the clock reads 09:07:32.750 + 0.5 s + 5 h.
    EXPECT_EQ(recording.rfind("clock 2026-03-05T09:07:30.250Z\nlocal +60\nscreen 1024\nstore hiscorea 120\n", 0), 0u)
        << recording;
    EXPECT_NE(recording.find("\nat 2500 clock 2026-03-05T14:07:33.250Z\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nat 4200 local -300\nat 4200 mouse down Puls_Time left 4 4\n"), std::string::npos)
        << recording;
    EXPECT_EQ(recording.find("at 1800 clock"), std::string::npos);
    // Taken once, not again before every later event.
    EXPECT_EQ(recording.find(" local -300\n"), recording.rfind(" local -300\n")) << recording;
    EXPECT_NE(recording.find("\nat 9500 close\nend 9500\n"), std::string::npos) << recording;
    EXPECT_NE(live.trace.find("\n2500 clock 2026-03-05T14:07:33.250Z |\n"), std::string::npos);
    EXPECT_EQ(replayed(recording), live.trace);
}

// Without a trace the session writes no line and the logic runs the same: a
// game of B with its ticks, keys and stored record is recorded as the traced
// session records it, and that recording replays to the traced session's trace.
TEST(LiveSession, WithoutATraceTheLogicRunsAsWithOne)
{
    const auto play = [](Live& live) {
        live.input(150, session::PlayEvent{});
        live.mouse(1000, ControlId::Puls_GameB);
        live.mouse(1400, ControlId::Puls_GameB);
        for (int64_t t = 5000; t < 40000; t += 700) {
            live.wakeUpsUntil(t);
            const uint16_t key = (t / 700) % 3 == 0 ? 17 : (t / 700) % 3 == 1 ? 37 : 39;
            live.input(t, session::KeyEvent{true, key});
            live.input(t + 90, session::KeyEvent{false, key});
        }
        live.wakeUpsUntil(90000);
        live.input(90000, session::CloseEvent{});
        live.session.flushTrace();
    };
    const std::vector<StoredValue> stored{{"SoundMode", "2"}, {"FirstRun", "1"}};
    Live traced(stored);
    Live untraced(stored, false);
    play(traced);
    play(untraced);
    ASSERT_TRUE(untraced.session.ended());
    EXPECT_EQ(untraced.trace, "");
    EXPECT_EQ(untraced.session.recording(), traced.session.recording());
    EXPECT_EQ(replayed(untraced.session.recording()), traced.trace);
    // The game ran: the enemy came, and shots went up.
    EXPECT_NE(traced.trace.find(" TimerNemicoAttacca |"), std::string::npos) << traced.trace;
    EXPECT_NE(traced.trace.find(" TimerSparo |"), std::string::npos) << traced.trace;
}

// A tick whose wake-up came late still runs at its own deadline, and before
// an input that is handled after that deadline; an input that comes more
// than a second after it, before the driver's first wake-up after a stall,
// skips the stall as that wake-up would.
class InputAfter : public ::testing::TestWithParam<int64_t> {};

TEST_P(InputAfter, ALateTickRunsFirstAtItsDeadlineOrTheStallIsSkipped)
{
    const int64_t late = GetParam();
    Live live({{"SoundMode", "2"}, {"FirstRun", "1"}});
    live.input(0, session::PlayEvent{});
    live.input(1000, session::MouseButtonEvent{true, ControlId::Puls_Time, MouseButton::Left, 4, 4});
    live.input(1001 + late, session::MouseButtonEvent{false, ControlId::Puls_Time, MouseButton::Left, 4, 4});
    live.input(1001 + late + 10, session::CloseEvent{});
    live.session.flushTrace();
    if (late <= 1000) {
        const size_t tick = live.trace.find("\n1001 TimerOrologio |");
        const size_t up = live.trace.find("\n" + std::to_string(1001 + late) + " mouse up Puls_Time left 4 4 | +Puls_Time\n");
        EXPECT_LT(tick, up) << live.trace;
        EXPECT_NE(up, std::string::npos) << live.trace;
        EXPECT_EQ(live.trace.find(" clock "), std::string::npos) << live.trace;
    } else {
        // Handled where the time line stood, after the tick; the machine's time, ahead by the stall, as a clock event.
        EXPECT_NE(live.trace.find("\n1001 TimerOrologio |"), std::string::npos) << live.trace;
        EXPECT_NE(live.trace.find("\n1001 clock "), std::string::npos) << live.trace;
        EXPECT_NE(live.trace.find(" |\n1001 mouse up Puls_Time left 4 4 | +Puls_Time\n"), std::string::npos)
            << live.trace;
        EXPECT_EQ(live.trace.find("\n2001 TimerOrologio"), std::string::npos) << live.trace;
    }
    EXPECT_EQ(replayed(live.session.recording()), live.trace);
}

INSTANTIATE_TEST_SUITE_P(Lateness, InputAfter, ::testing::Values(999, 1000, 1001, 5000));

// The wake-up for the first phase of Game A's start sequence, due at 4500,
// comes late: a busy machine, or a process stopped and continued. Up to a
// second late the missed ticks run at their deadlines; beyond it the time line
// skips the stall and the game resumes where it stood, and the wall time,
// then the time line's plus the stall, is taken as a `clock` event.
struct LateWakeUp {
    int64_t late;
    int64_t skipped;
};

void PrintTo(const LateWakeUp& c, std::ostream* out) { *out << c.late << " ms late"; }

class WakeUp : public ::testing::TestWithParam<LateWakeUp> {};

TEST_P(WakeUp, BeyondASecondLateTheTimeLineSkipsTheStallAndStillReplaysToItsTrace)
{
    const LateWakeUp& c = GetParam();
    Live live({{"SoundMode", "2"}, {"FirstRun", "1"}});
    live.input(150, session::PlayEvent{});
    live.mouse(1000, ControlId::Puls_GameA); // out of the watch onto the power-on display
    live.mouse(1500, ControlId::Puls_GameA); // Game A starts: its start sequence's phase 1 at 4500
    live.wakeUpsUntil(3000);
    ASSERT_EQ(live.session.nextDue(), 4500);
    live.session.flushTrace();
    const size_t before = live.trace.size();

    const int64_t woke = 4500 + c.late;
    live.at(woke);
    live.session.runDue();
    live.session.flushTrace();
    const std::string wakeUp = live.trace.substr(before);
    EXPECT_EQ(live.session.steadyMsAt(0), 7'000'000 + c.skipped);
    const std::string clockLine =
        "4500 clock " + session::formatUtcTimestamp(*session::parseUtcTimestamp("2026-03-05T09:07:30.250Z") + woke);
    if (c.skipped > 0) {
        // One tick, at its deadline; the next phase 400 ms on, on the machine 400 ms after the wake-up.
        EXPECT_EQ(wakeUp, "4500 TimerAvvioGioco |\n" + clockLine + " |\n");
        ASSERT_TRUE(live.session.nextDue().has_value());
        EXPECT_LE(live.session.steadyMsAt(*live.session.nextDue()), 7'000'000 + woke + 400);
    } else {
        EXPECT_EQ(wakeUp.rfind("4500 TimerAvvioGioco |\n", 0), 0u) << wakeUp;
        EXPECT_NE(wakeUp.find("\n4900 TimerAvvioGioco |"), std::string::npos) << wakeUp;
        EXPECT_EQ(wakeUp.find(" clock "), std::string::npos) << wakeUp;
    }

    live.wakeUpsUntil(woke + 600);
    live.input(woke + 700, session::KeyEvent{true, 39});
    live.input(woke + 800, session::CloseEvent{});
    ASSERT_TRUE(live.session.ended());
    live.session.flushTrace();
    const std::string recording = live.session.recording();
    const int64_t closed = woke + 800 - c.skipped;
    EXPECT_NE(recording.find("\nat " + std::to_string(closed - 100) + " key down 39\nat " + std::to_string(closed) +
                             " close\nend " + std::to_string(closed) + "\n"),
              std::string::npos)
        << recording;
    EXPECT_EQ(recording.find("\nat " + clockLine + "\n") != std::string::npos, c.skipped > 0) << recording;
    EXPECT_EQ(replayed(recording), live.trace);
}

INSTANTIATE_TEST_SUITE_P(Lateness, WakeUp,
                         ::testing::Values(LateWakeUp{1000, 0}, LateWakeUp{1001, 1001}, LateWakeUp{10000, 10000}));

// A playback of a script on the test's machine clock, from its start at
// moment 0 on.
struct Playback {
    explicit Playback(const std::string& text) : script(std::get<session::Script>(session::parseScript(text))), store(script.store)
    {
        session.start();
    }

    session::Script script;
    session::Script screen;
    ReplayWorld world{screen};
    session::ScriptStore store;
    ManualMachineClock machine;
    std::string trace;
    session::LiveSession session{machine, world, world.sounds(), store, script, [this](std::string& text) { trace += text; }};

    // The clock driver's wake-ups up to `steady`, each at its deadline or,
    // when that is past, at once, the event loop running in between.
    int wakeUpsUntil(int64_t steady)
    {
        int wakeUps = 0;
        for (auto due = session.nextDue(); due && session.steadyMsAt(*due) <= steady; due = session.nextDue()) {
            machine.steady = std::max(machine.steady, session.steadyMsAt(*due));
            session.runDue();
            ++wakeUps;
        }
        machine.steady = steady;
        return wakeUps;
    }
    // One wake-up, `steady` being its moment, and those that follow it at once.
    int wakeUpAt(int64_t steady)
    {
        machine.steady = steady;
        return wakeUpsUntil(steady);
    }
};

TEST(LiveSession, APlaybackTracesWhatTheReplayPrintsAndTakesOnlyTheEndingInputs)
{
    const std::string text = "clock 2026-03-05T09:07:30.250Z\nstore FirstRun 1\n"
                             "at 0 pick 2\nat 0 play\n"
                             "at 1000 mouse down Puls_Time left 4 4\nat 1050 mouse up Puls_Time left 4 4\n"
                             "end 3000\n";
    Playback live(text);
    live.machine.steady = 500;
    live.session.input(session::KeyEvent{true, 17});
    live.session.input(session::MenuEvent{MenuItem::PM_8Hiscore});
    // The events of 1000 and 1050 come late, at their own times, each at a wake-up of its own.
    EXPECT_EQ(live.wakeUpAt(1900), 2);
    live.wakeUpsUntil(2900);
    // The end at 3000 comes before the clock's tick at 3001.
    EXPECT_EQ(live.session.nextDue(), 3000);
    live.wakeUpAt(3100);
    EXPECT_TRUE(live.session.ended());
    live.session.flushTrace();
    EXPECT_EQ(live.trace, replayed(text));
    EXPECT_EQ(live.session.endLine().rfind("3000 end | Modo=1 ", 0), 0u) << live.session.endLine();
}

// A playback stopped for five seconds (SIGSTOP, a debugger) resumes where it
// stood: no burst of events and ticks, no `clock` event, the replay's trace.
TEST(LiveSession, APlaybackResumesAfterAStallWithoutABurst)
{
    const std::string text = "store FirstRun 1\nat 0 pick 2\nat 0 play\n"
                             "at 1500 mouse down Puls_Time left 4 4\nat 1550 mouse up Puls_Time left 4 4\n"
                             "at 2500 key down 39\nend 4000\n";
    Playback live(text);
    live.wakeUpsUntil(1000);
    const int64_t origin = live.session.steadyMsAt(0);
    // Stopped before the event of 1500, continued at 7000.
    live.wakeUpAt(7000);
    EXPECT_EQ(live.session.steadyMsAt(0), origin + 5500);
    EXPECT_FALSE(live.session.ended());
    live.wakeUpsUntil(12000);
    EXPECT_TRUE(live.session.ended());
    live.session.flushTrace();
    EXPECT_EQ(live.trace, replayed(text));
}

// A script of ten thousand events at one moment plays one event per wake-up,
// so the event loop sees a close between any two; the close ends it at once.
TEST(LiveSession, APlaybackPlaysOneEventPerWakeUpAndACloseEndsItBetweenTwo)
{
    std::string text = "store FirstRun 1\n";
    for (int i = 0; i < 10'000; ++i)
        text += "at 0 link La_Http\n";
    text += "end 100\n";
    Playback live(text);
    live.machine.steady = 50;
    for (int i = 0; i < 3; ++i)
        live.session.runDue();
    live.session.input(session::CloseEvent{});
    EXPECT_TRUE(live.session.ended());
    live.session.flushTrace();
    EXPECT_EQ(std::count(live.trace.begin(), live.trace.end(), '\n'), 1 + 4 + 1) << live.trace;
}

TEST(LiveSession, ExitEndsAPlayback)
{
    const std::string text =
        "store FirstRun 1\nat 0 pick 2\nat 0 play\nat 5000 mouse down Puls_Time left 4 4\nend 9000\n";
    Playback live(text);
    live.machine.steady = 700;
    live.session.input(session::MenuEvent{MenuItem::PM_10Exit});
    EXPECT_TRUE(live.session.ended());
    EXPECT_EQ(live.session.nextDue(), std::nullopt);
    live.session.flushTrace();
    const std::string lastLine = live.trace.substr(live.trace.rfind('\n', live.trace.size() - 2) + 1);
    EXPECT_EQ(lastLine.rfind("700 menu PM_10Exit |", 0), 0u) << lastLine;
    EXPECT_NE(lastLine.find(" exit\n"), std::string::npos) << lastLine;
    EXPECT_TRUE(live.session.endLine().empty());
}

// A stored value becomes a line that reads back as the logic read it.
struct StoreCase {
    StoredValue value;
    std::optional<std::string> line;
};

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.value.name << "=" << c.value.text; }

class StoreLine : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreLine, ReadsBackAsTheLogicReadsTheValue)
{
    const StoreCase& c = GetParam();
    EXPECT_EQ(session::storeDirective(c.value), c.line);
    if (!c.line)
        return;
    const auto parsed = session::parseScript(*c.line + "\nend 0\n");
    ASSERT_TRUE(std::holds_alternative<session::Script>(parsed));
    session::ScriptStore original({c.value});
    session::ScriptStore readBack(std::get<session::Script>(parsed).store);
    EXPECT_EQ(readInteger(readBack, c.value.name, -7), readInteger(original, c.value.name, -7));
    EXPECT_TRUE(readBack.readValue(c.value.name).has_value());
}

INSTANTIATE_TEST_SUITE_P(Values, StoreLine,
                         ::testing::Values(StoreCase{{"HiscoreA", "120"}, "store HiscoreA 120"},
                                           StoreCase{{"hiscorea", " 120\t"}, "store hiscorea 120"},
                                           StoreCase{{"HiscoreB", "12#3"}, "store HiscoreB"},
                                           StoreCase{{"SoundMode", ""}, "store SoundMode"},
                                           StoreCase{{"FirstRun", "# 1"}, "store FirstRun"},
                                           StoreCase{{"Note", "a b"}, "store Note a b"},
                                           StoreCase{{"Two Words", "1"}, std::nullopt},
                                           StoreCase{{"Hash#Name", "1"}, std::nullopt}));

} // namespace
