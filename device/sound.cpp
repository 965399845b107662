/*
 * Passes the game's sound calls to the engine; the on/off flag gates playing and stopping, but not
 * loading or freeing.
 */
#include "device/sound.h"

#include <string>

namespace chompalot {

void SoundSystem::start(int outputKind)
{
    engine_.init(22050, 64, 0);
    engine_.setOutput(outputKind);
    for (int i = 0; i < kSampleCount; ++i) {
        const auto sample = static_cast<Sample>(i);
        // A failed load leaves false in its own slot and the loop goes on to the next sample.
        loaded_[i] = engine_.load(sample, std::string("SOUND/") + sampleName(sample) + ".wav");
    }
}

void SoundSystem::Suona(Sample sample)
{
    if (SuonoAttivo)
        engine_.play(sample);
}

void SoundSystem::Silenzio()
{
    if (SuonoAttivo)
        engine_.stopAll();
}

void SoundSystem::release()
{
    for (int i = 0; i < kSampleCount; ++i) {
        engine_.free(static_cast<Sample>(i));
        loaded_[i] = false;
    }
    engine_.close();
}

} // namespace chompalot
