#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "session/script.h"
#include "session/session.h"

namespace chompalot::session {

// A script played on a session a stretch at a time, as the replay tool plays
// it whole and the live program as its steady clock goes: each event at its
// time, in the script's order, then the end line at its end. Nothing plays
// once the logic has ended the program.
class Playback {
public:
    explicit Playback(const Script& script) : script_(script) {}

    // Plays every event due by `until` not played yet, or the first `most` of
    // them, and the end when it is due and every event has been played; true
    // when the end came with this call.
    bool playUntil(Session& session, int64_t until, size_t most = SIZE_MAX);
    // When the next event or the end is due; none once the end has come.
    std::optional<int64_t> nextAt() const;
    bool ended() const { return ended_; }
    // The end line, once the end has come (empty when the program ended first).
    const std::string& endLine() const { return endLine_; }

private:
    const Script& script_;
    size_t next_ = 0;
    bool ended_ = false;
    std::string endLine_;
};

} // namespace chompalot::session
