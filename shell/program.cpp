/*
 * The device window is built before the launcher that refers to it, so it gets its pointer to the
 * launcher afterwards.
 */
#include "shell/program.h"

namespace chompalot {

Program::Program(const Clock& clock, Host& host, SoundEngine& engine, SettingsStore& store)
    : sound(engine), form1(clock, host, sound, store), splash(host, store, sound, form1)
{
    form1.setSplashForm(&splash);
}

void Program::start()
{
    form1.PrimaAttivazione = true;
    form1.FormCreate();
    splash.FormCreate();
    form1.FormActivate();
}

} // namespace chompalot
