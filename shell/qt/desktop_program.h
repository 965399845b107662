#pragma once

#include "device/clock.h"
#include "shell/program.h"
#include "shell/qt/frontend.h"
#include "shell/qt/qt_host.h"
#include "shell/qt/store_retry.h"
#include "shell/sound/sdl_sound_engine.h"
#include "shell/store/file_store.h"

namespace chompalot {

// The program as it runs on the desktop, on a clock of the caller's: the Qt
// host, the settings file and the retries of its kept writes, the SDL sound
// engine, the logic and its windows with the built-in pictures.
class DesktopProgram {
public:
    explicit DesktopProgram(const Clock& clock);
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Runs the program's start and shows its windows.
    void start() { frontend.start(); }

    QtHost host;
    FileSettingsStore store;
    // Outlives the windows and the sound: its end is the program's close step.
    StoreRetry storeRetry{store};
    SdlSoundEngine engine;
    Program program;
    QtFrontend frontend;
};

} // namespace chompalot
