#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "session/machine_clock.h"
#include "session/playback.h"
#include "session/recording_file.h"
#include "session/script_store.h"
#include "session/session.h"

namespace chompalot::session {

// The session of the live program, on the machine's clock. Its time line
// counts milliseconds from program start on the steady clock; an input is
// handled at the millisecond it is taken, after every tick due by then, and
// a tick at its own deadline however late it runs, so the logic computes
// what a replay computes. A wake-up more than a second after the earliest
// deadline finds a process that was stopped (a debugger, SIGSTOP): the time
// line's origin moves forward by the whole lateness, so the game resumes where
// it stood instead of running the missed ticks in one burst. The wall time is
// the machine's at start; when the machine's clock moves away from it by more
// than half a second (it was set, the machine slept, or the time line skipped
// a stall) or its zone changes, the session takes the new time as a `clock`
// or `local` event.
//
// A playback runs a script instead: its wall time, its events at their times
// on the steady clock, and of the user's own inputs only those that end the
// program; at the script's end it writes the end line and stops the program
// without its close step.
class LiveSession {
public:
    // `screenWidth` is the screen's width as the logic would see it now,
    // which the recording's setup holds should the logic never ask for it.
    LiveSession(const MachineClock& machine, HostServices& host, SoundEngine& engine, SettingsStore& store,
                int screenWidth, Session::Flush trace);
    LiveSession(const MachineClock& machine, HostServices& host, SoundEngine& engine, SettingsStore& store,
                const session::Script& script, Session::Flush trace);
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Program start, at moment 0.
    void start();
    // An input of the user's, now.
    void input(const session::Action& action);
    // Everything due by now: ticks, and a playback's events and end.
    void runDue();
    // When something is due next on the time line; none when nothing is, or the program has ended.
    std::optional<int64_t> nextDue() const;
    // The moment of the time line on the machine's steady clock.
    int64_t steadyMsAt(int64_t at) const { return origin_ + at; }
    const MachineClock& machine() const { return machine_; }

    bool ended() const { return session_.ended() || (playback_ && playback_->ended()); }
    bool playing() const { return playback_.has_value(); }
    Program& program() { return session_.program(); }
    const Program& program() const { return session_.program(); }
    void flushTrace() { session_.flush(); }
    // A session that ends without the logic ending it (the display went
    // away) ends its trace as the replay of its recording ends: with the end
    // line at the moment of the last handler.
    void endTrace();

    // From now on every event is kept for the recording; `store` is what the
    // settings store held at start.
    void record(StoredValues store);
    // And goes to `file` as the session runs: after every handler, synced at
    // most once a second; the whole file is written anew when the setup
    // changes (at PLAY, which finds the sounds that fail to load).
    void recordTo(RecordingFile& file);
    // The recording's setup lines: the clock, the zone, the screen, the store, the missing sounds.
    std::string recordingSetup() const;
    // The whole session as a script.
    std::string recording() const;
    // The end line of the recording, and `file` renamed into place; true when it is whole.
    bool finishRecording(std::string& why);
    // A playback's end line, once it has come.
    const std::string& endLine() const;

private:
    int64_t now() const;
    void handle(int64_t at, const session::Action& action);
    void skipStall();
    void followMachineClock(int64_t at);
    void playScript(int64_t until);
    void keepRecording();
    // What the setup lines depend on once the session runs.
    std::pair<int, std::array<bool, kSampleCount>> setupKey() const;

    const MachineClock& machine_;
    HostServices& host_;
    int64_t origin_;
    WallTime startWall_;
    int startScreenWidth_;
    // Kept at the first `screen` event, which changes what the logic is given.
    std::optional<int> setupScreenWidth_;
    Session session_;
    std::optional<Playback> playback_;
    bool recording_ = false;
    StoredValues startStore_;
    std::string events_;
    RecordingFile* file_ = nullptr;
    // How much of `events_` the file has, and the setup it was written with.
    size_t handedOver_ = 0;
    std::optional<std::pair<int, std::array<bool, kSampleCount>>> fileSetup_;
};

} // namespace chompalot::session
