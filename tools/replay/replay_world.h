#pragma once

#include "device/host.h"
#include "device/sound_engine.h"
#include "session/script.h"

namespace chompalot::replay {

// The outside world of a replay: a screen of the script's width, boxes
// answered at once, no shell, and a sound engine in which only the samples
// that the script names fail to load. What the logic asks of it shows in the
// trace; the time comes from the session.
class ReplayWorld final : public HostServices, public SoundEngine {
public:
    explicit ReplayWorld(const session::Script& script);

    int screenWidth() override { return screenWidth_; }
    void beep() override {}
    void messageBox(BoxIcon, const std::string&, const std::string&) override {}
    void openDocument(const std::string&) override {}
    void openLink(Link) override {}
    void showAbout() override {}
    void bringLauncherForward() override {}
    void endProgram() override {}

    void init(int, int, int) override {}
    void setOutput(int) override {}
    bool load(Sample slot, const std::string&) override { return !noSample_[static_cast<int>(slot)]; }
    void play(Sample) override {}
    void stopAll() override {}
    void free(Sample) override {}
    void close() override {}

private:
    int screenWidth_;
    bool noSample_[kSampleCount];
};

} // namespace chompalot::replay
