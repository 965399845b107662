#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"
#include "session/script.h"
#include "session/trace.h"
#include "session/traced_world.h"

namespace chompalot::session {

// Runs one of the user's inputs (any event but `clock`, `local`, `screen`,
// `place` and `dump`)
// on the program.
void runInput(Program& program, const session::Action& action);

// One run of the program's logic on a time line of milliseconds from program
// start, the same for the replay tool and the live program: before an event
// at T every tick due at or before T runs, each at its own deadline, in time
// order; then the event runs at T. A handler takes no time. Each handled
// event and tick adds its line to the trace, which goes to `flush` whenever
// it has grown large and at `flush()`. With no `flush` (a live program
// without a trace) no line is written: the logic runs the same.
class Session {
public:
    using Flush = std::function<void(std::string&)>;

    Session(HostServices& host, SoundEngine& engine, SettingsStore& store, WallTime wall, Flush flush);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Program start at moment 0.
    void start();
    void runTicks(int64_t until);
    // The ticks due by `at`, then the event; `text` is its directive as the trace shows it.
    void handle(int64_t at, const session::Action& action, std::string_view text);
    // The ticks due by `at`, then the end line, returned as well.
    std::string end(int64_t at);
    // Hands what the trace holds to `flush`.
    void flush();

    // Once the logic ends the program, nothing more runs.
    bool ended() const { return world_.ended(); }
    // The earliest tick due.
    std::optional<int64_t> nextDue() const;
    // The moment of the last handler.
    int64_t now() const { return world_.nowMs(); }

    Program& program() { return program_; }
    const Program& program() const { return program_; }
    const TracedWorld& world() const { return world_; }
    void keepScreenWidth(int width) { world_.keepScreenWidth(width); }

private:
    void run(const session::Action& action);
    // The line of a handler that has just run, when there is a trace.
    void writeLine(int64_t at, std::string_view event);
    void flushIfLarge();

    TracedWorld world_;
    Program program_;
    TraceLines lines_;
    std::string out_;
    Flush flush_;
};

} // namespace chompalot::session
