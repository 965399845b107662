#pragma once

#include "device/device_window.h"
#include "shell/launcher.h"

namespace chompalot {

// The whole program's logic: the device window, the launcher with its menu,
// and the sound samples they share.
class Program {
public:
    Program(const Clock& clock, Host& host, SoundEngine& engine, SettingsStore& store);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the device window, then the launcher (which reads the store
    // that the device window opened), and activates the device window.
    void start();

    SoundSystem sound;
    TForm1 form1;
    TSplashForm splash;
};

} // namespace chompalot
