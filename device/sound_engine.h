#pragma once

#include <string>

namespace chompalot {

// The five sample slots, in their load and release order.
enum class Sample { Start, Shoot, Enemy, Miss, Over };
inline constexpr int kSampleCount = 5;
const char* sampleName(Sample sample); // "Start", "Shoot", …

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
