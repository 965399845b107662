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

    // Runs, in time order, every tick due at or before `until`. Before each
    // one `beforeTick` learns its due time (a virtual clock moves to it) and
    // after it `afterTick` may show what it changed.
    template <typename Before, typename After>
    void runDueTicks(int64_t until, Before beforeTick, After afterTick)
    {
        while (auto due = form1.timers.nextDue()) {
            if (due->at > until)
                break;
            beforeTick(due->at);
            form1.timers.takeTick(due->id);
            form1.tick(due->id);
            afterTick(due->id);
        }
    }

    SoundSystem sound;
    TForm1 form1;
    TSplashForm splash;
};

} // namespace chompalot
