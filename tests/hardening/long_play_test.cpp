#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "tests/hardening/random_player.h"
#include "tools/replay/runner.h"
#include "session/script.h"

namespace chompalot {
namespace {

constexpr int64_t kDayMs = 86'400'000;

// Keeps nothing of the trace but what shows that the game was really played
// and how it ended.
struct Tally {
    int64_t lines = 0;
    int64_t startTicks = 0;
    int64_t hitTicks = 0;
    int64_t missTicks = 0;
    int64_t overTicks = 0;
    int64_t menuCommands = 0;
    bool programEnded = false;
    std::string lastLine;

    static void flush(std::string& text, void* context)
    {
        auto& tally = *static_cast<Tally*>(context);
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            tally.line(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        text.clear();
    }

    void line(std::string_view text)
    {
        ++lines;
        const std::string_view event = text.substr(text.find(' ') + 1);
        // The ticks of the sequences a game is made of: a game started, a
        // shot hit, an enemy bit, a game ended.
        if (event.starts_with("TimerAvvioGioco |"))
            ++startTicks;
        else if (event.starts_with("TimerHit |"))
            ++hitTicks;
        else if (event.starts_with("TimerMiss |"))
            ++missTicks;
        else if (event.starts_with("TimerOver |"))
            ++overTicks;
        else if (event.starts_with("menu "))
            ++menuCommands;
        if (text.ends_with(" exit"))
            programEnded = true;
        lastLine = text;
    }
};

int64_t stateValue(std::string_view line, std::string_view name)
{
    const std::string key = " " + std::string(name) + "=";
    const size_t at = line.find(key);
    if (at == std::string_view::npos)
        return INT64_MIN;
    return std::stoll(std::string(line.substr(at + key.size(), line.find(' ', at + key.size()) - at - key.size())));
}

// Under the sanitizers any report aborts the run, so getting to the end line
// is the proof that a day of random play hit no memory error and no undefined
// behaviour.
TEST(LongPlay, ADayOfRandomPlayEndsWithTheProgramStillRunning)
{
    constexpr int64_t duration = kDayMs;
    const std::string text = testing::randomPlayScript(20260101, duration);
    auto parsed = session::parseScript(text);
    if (const auto* error = std::get_if<session::ScriptError>(&parsed))
        FAIL() << "line " << error->line << ": " << error->message;
    const session::Script& script = std::get<session::Script>(parsed);
    ASSERT_GT(script.events.size(), static_cast<size_t>(duration / 1000));

    Tally tally;
    std::string out;
    replay::runScriptTo(script, out, Tally::flush, &tally);

    EXPECT_FALSE(tally.programEnded) << tally.lastLine;
    ASSERT_TRUE(tally.lastLine.starts_with(std::to_string(duration) + " end |")) << tally.lastLine;
    // The player did play.
    EXPECT_GT(tally.startTicks, 0);
    EXPECT_GT(tally.hitTicks, 0);
    EXPECT_GT(tally.missTicks, 0);
    EXPECT_GT(tally.overTicks, 0);
    EXPECT_GT(tally.menuCommands, 0);

    const std::string& end = tally.lastLine;
    EXPECT_GE(stateValue(end, "PosOmino"), 1);
    EXPECT_LE(stateValue(end, "PosOmino"), 3);
    EXPECT_GE(stateValue(end, "NumMiss"), 0);
    EXPECT_LE(stateValue(end, "NumMiss"), 3);
    EXPECT_GE(stateValue(end, "Punteggio"), 0);
    EXPECT_GE(stateValue(end, "RecordA"), 0);
    EXPECT_GE(stateValue(end, "RecordB"), 0);
    EXPECT_GE(stateValue(end, "Modo"), 0);
    EXPECT_LE(stateValue(end, "Modo"), 5);
    RecordProperty("events", std::to_string(script.events.size()));
    RecordProperty("lines", std::to_string(tally.lines));
    RecordProperty("startTicks", std::to_string(tally.startTicks));
    RecordProperty("hitTicks", std::to_string(tally.hitTicks));
    RecordProperty("missTicks", std::to_string(tally.missTicks));
    RecordProperty("overTicks", std::to_string(tally.overTicks));
}

} // namespace
} // namespace chompalot
