#pragma once

#include <string>

namespace chompalot {

// The five sample slots, in their load and release order, each loaded from
// SOUND/NAME.wav. The asset generator writes a sound for each and the build
// installs them (data/CMakeLists.txt reads these rows).
#define CHOMPALOT_SAMPLES(X) \
    X(Start)                 \
    X(Shoot)                 \
    X(Enemy)                 \
    X(Miss)                  \
    X(Over)

#define CHOMPALOT_SAMPLE_SLOT(name) name,
enum class Sample { CHOMPALOT_SAMPLES(CHOMPALOT_SAMPLE_SLOT) };
#undef CHOMPALOT_SAMPLE_SLOT

#define CHOMPALOT_SAMPLE_ONE(name) +1
inline constexpr int kSampleCount = 0 CHOMPALOT_SAMPLES(CHOMPALOT_SAMPLE_ONE);
#undef CHOMPALOT_SAMPLE_ONE

// "Start", "Shoot", …
inline const char* sampleName(Sample sample)
{
#define CHOMPALOT_SAMPLE_NAME(name) #name,
    static constexpr const char* names[kSampleCount] = {CHOMPALOT_SAMPLES(CHOMPALOT_SAMPLE_NAME)};
#undef CHOMPALOT_SAMPLE_NAME
    return names[static_cast<int>(sample)];
}

// The sound engine as the game uses it. Each sample slot holds one handle,
// absent until a load succeeds. Every operation is safe in every state:
// playing or freeing an absent sample and closing an engine that was never
// started do nothing.
class SoundEngine {
public:
    virtual ~SoundEngine() = default;
    virtual void init(int mixRate, int channels, int flags) = 0;
    virtual void setOutput(int kind) = 0;
    // Loads the file into the slot; false (and an absent slot) when it fails.
    virtual bool load(Sample slot, const std::string& path) = 0;
    // Plays the slot's sample on any free channel, mixed with what plays.
    virtual void play(Sample slot) = 0;
    virtual void stopAll() = 0;
    virtual void free(Sample slot) = 0;
    virtual void close() = 0;
};

} // namespace chompalot
