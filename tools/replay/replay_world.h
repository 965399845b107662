#pragma once

#include "device/host.h"
#include "device/sound_engine.h"
#include "session/script.h"
#include "session/script_sounds.h"

namespace chompalot::replay {

// A sound engine that plays nothing and loads every sample.
class SilentEngine final : public SoundEngine {
public:
    void init(int, int, int) override {}
    void setOutput(int) override {}
    bool load(Sample, const std::string&) override { return true; }
    void play(Sample) override {}
    void stopAll() override {}
    void free(Sample) override {}
    void close() override {}
};

// The outside world of a replay: a screen of the script's width, boxes
// answered at once, no shell, and sounds (`sounds`) of which only the samples
// that the script names fail to load. What the logic asks of it shows in the
// trace; the time comes from the session.
class ReplayWorld final : public HostServices {
public:
    explicit ReplayWorld(const session::Script& script) : screenWidth_(script.screenWidth), sounds_(silent_, script) {}

    int screenWidth() override { return screenWidth_; }
    void beep() override {}
    void messageBox(BoxIcon, const std::string&, const std::string&) override {}
    void openDocument(const std::string&) override {}
    void openLink(Link) override {}
    void showAbout() override {}
    void bringLauncherForward() override {}
    void endProgram() override {}

    SoundEngine& sounds() { return sounds_; }

private:
    int screenWidth_;
    SilentEngine silent_;
    session::ScriptSounds sounds_;
};

} // namespace chompalot::replay
