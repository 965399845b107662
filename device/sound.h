#pragma once

#include <array>

#include "device/sound_engine.h"

namespace chompalot {

// The five samples as the game knows them: whether sound is on, which
// samples loaded, and the engine calls in the order the game makes them.
class SoundSystem {
public:
    explicit SoundSystem(SoundEngine& engine) : engine_(engine) {}

    bool SuonoAttivo = false;

    // Starts the engine on an output kind and loads the five files from SOUND/.
    void start(int outputKind);
    bool loaded(Sample sample) const { return loaded_[static_cast<int>(sample)]; }
    void Suona(Sample sample);
    // Stops every sample. No handler calls it; it stays as one of the sound system's own calls.
    void Silenzio();
    // Frees the five samples and closes the engine, whether or not it was started.
    void release();

private:
    SoundEngine& engine_;
    std::array<bool, kSampleCount> loaded_{};
};

} // namespace chompalot
