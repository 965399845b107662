#pragma once

#include "device/sound_engine.h"
#include "session/script.h"

namespace chompalot::session {

// The sound engine of a playback: a sample that the script names as failed
// to load fails again, whatever the sound folder holds, so that the playback
// goes as the recorded session went. Everything else reaches the engine.
class ScriptSounds final : public SoundEngine {
public:
    ScriptSounds(SoundEngine& engine, const session::Script& script) : engine_(engine), script_(script) {}

    void init(int mixRate, int channels, int flags) override { engine_.init(mixRate, channels, flags); }
    void setOutput(int kind) override { engine_.setOutput(kind); }
    bool load(Sample slot, const std::string& path) override
    {
        return !script_.noSample[static_cast<int>(slot)] && engine_.load(slot, path);
    }
    void play(Sample slot) override { engine_.play(slot); }
    void stopAll() override { engine_.stopAll(); }
    void free(Sample slot) override { engine_.free(slot); }
    void close() override { engine_.close(); }

private:
    SoundEngine& engine_;
    const session::Script& script_;
};

} // namespace chompalot::session
