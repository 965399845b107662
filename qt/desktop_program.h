#pragma once

#include <memory>
#include <optional>

#include "qt/frontend.h"
#include "qt/playback_host.h"
#include "qt/qt_host.h"
#include "session/live_session.h"
#include "session/script_sounds.h"
#include "session/script_store.h"
#include "platform/sound/sdl_sound_engine.h"
#include "platform/store/file_store.h"

namespace chompalot {

// The program as it runs on the desktop, on the system's clocks and the
// settings file of the caller's: the Qt host, the SDL sound engine, the
// session that runs the logic, and its windows with the built-in pictures. A
// playback of a script keeps to the script's store, in memory (the user's own
// file is never touched), and to the script's missing sounds, and acts on
// nothing outside the program's own windows (PlaybackHost). The windows are
// drawn at `zoom` when one is given, else at the zoom the user chose last
// (kept in the same store as the rest), else at the desktop's own.
class DesktopProgram {
public:
    DesktopProgram(const session::SystemClock& machine, FileSettingsStore& store, const session::Script* play = nullptr,
                   session::Session::Flush trace = [](std::string&) {}, std::optional<int> zoom = std::nullopt);
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Runs the program's start and shows its windows.
    void start() { frontend.start(); }
    Program& program() { return session->program(); }
    // The store of this run: the user's file, or the script's in a playback.
    SettingsStore& runStore() { return playSounds ? static_cast<SettingsStore&>(playStore) : store; }
    // The sound engine of this run: the SDL one, or the script's in front of it in a playback.
    SoundEngine& runSounds() { return playSounds ? static_cast<SoundEngine&>(*playSounds) : engine; }

    QtHost host;
    // In front of the host in a playback.
    std::unique_ptr<PlaybackHost> playHost;
    // The user's file; the caller retries its kept writes and takes its close step.
    FileSettingsStore& store;
    SdlSoundEngine engine;
    session::ScriptStore playStore;
    std::unique_ptr<session::ScriptSounds> playSounds;
    // The zoom at start.
    const int zoomAtStart;
    std::unique_ptr<session::LiveSession> session;
    QtFrontend frontend;
};

} // namespace chompalot
