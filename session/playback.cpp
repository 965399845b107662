/*
 * Walks a script with one index, handing due events to the session, and ends the session once when
 * the events have run out and the end time is reached.
 */
#include "session/playback.h"

namespace chompalot::session {

bool Playback::playUntil(Session& session, int64_t until, size_t most)
{
    for (; most > 0 && !ended_ && !session.ended() && next_ < script_.events.size() && script_.events[next_].at <= until;
         --most) {
        const Event& event = script_.events[next_++];
        session.handle(event.at, event.action, script_.text(event));
    }
    // Events left over because `most` ran out hold the end back to a later call.
    if (ended_ || session.ended() || next_ < script_.events.size() || script_.end > until)
        return false;
    endLine_ = session.end(script_.end);
    ended_ = true;
    return true;
}

std::optional<int64_t> Playback::nextAt() const
{
    if (ended_)
        return std::nullopt;
    return next_ < script_.events.size() ? script_.events[next_].at : script_.end;
}

} // namespace chompalot::session
