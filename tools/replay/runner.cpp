/*
 * Wires a script to a session with a silent world and its own store, and plays it to its end.
 */
#include "tools/replay/runner.h"

#include "session/playback.h"
#include "session/script_store.h"
#include "session/session.h"
#include "tools/replay/replay_world.h"

namespace chompalot::replay {

void runScriptTo(const session::Script& script, std::string& out, void (*flush)(std::string&, void*), void* context)
{
    ReplayWorld world(script);
    session::ScriptStore store(script.store);
    // Appends each piece to `out` and passes it on at once; `flush` has to empty `out`, or the
    // next call gets the same text again.
    session::Session session(world, world.sounds(), store, session::WallTime{script.clockUtcMs, script.localMinutes}, [&](std::string& text) {
        out += text;
        flush(out, context);
    });
    session.start();
    session::Playback(script).playUntil(session, script.end);
    session.flush();
}

} // namespace chompalot::replay
