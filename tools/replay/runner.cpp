#include "tools/replay/runner.h"

#include "shell/session/script_store.h"
#include "shell/session/session.h"
#include "tools/replay/replay_world.h"

namespace chompalot::replay {

void runScriptTo(const Script& script, std::string& out, void (*flush)(std::string&, void*), void* context)
{
    ReplayWorld world(script);
    ScriptStore store(script.store);
    Session session(world, world, store, WallTime{script.clockUtcMs, script.localMinutes}, [&](std::string& text) {
        out += text;
        flush(out, context);
    });
    session.start();
    for (const Event& event : script.events) {
        if (session.ended())
            break;
        session.handle(event.at, event.action, script.text(event));
    }
    if (!session.ended())
        session.end(script.end);
    session.flush();
}

} // namespace chompalot::replay
