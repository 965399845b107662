/*
 * Puts the program's parts together for one of two runs: a plain one on the real store and sound
 * engine, or a scripted one on a store and sounds made from the script.
 */
#include "shell/qt/desktop_program.h"

#include "shell/pictures/picture_set.h"

namespace chompalot {

namespace {

std::unique_ptr<LiveSession> makeSession(const MachineClock& machine, HostServices& host, SoundEngine& engine,
                                         SettingsStore& store, SettingsStore& playStore, SoundEngine* playSounds,
                                         const replay::Script* play, Session::Flush trace)
{
    // playSounds is dereferenced only here; the constructor makes it exactly when there is a
    // script.
    if (play)
        return std::make_unique<LiveSession>(machine, host, *playSounds, playStore, *play, std::move(trace));
    return std::make_unique<LiveSession>(machine, host, engine, store, std::move(trace));
}

} // namespace

DesktopProgram::DesktopProgram(const MachineClock& machine, const replay::Script* play, Session::Flush trace)
    : playStore(play ? play->store : std::vector<StoredValue>{}),
      playSounds(play ? std::make_unique<ScriptSounds>(engine, *play) : nullptr),
      session(makeSession(machine, host, engine, store, playStore, playSounds.get(), play, std::move(trace))),
      frontend(*session, embeddedPictureSource())
{
    host.attach(frontend);
}

} // namespace chompalot
