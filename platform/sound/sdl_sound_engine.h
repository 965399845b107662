#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "device/sound_engine.h"

struct Mix_Chunk;

namespace chompalot {

class SdlLibrary;

// Larger sound files are refused unread.
inline constexpr std::size_t kMaxSoundFileBytes = 16u << 20;

// The libraries the engine opens at its first init.
struct SdlLibraryNames {
    std::string sdl = "libSDL2-2.0.so.0";
    std::string mixer = "libSDL2_mixer-2.0.so.0";
};

// The sound engine over SDL2_mixer. init opens the system's default output
// device at the given mix rate (16-bit stereo, 512-frame buffers) with that
// many mixing channels. setOutput(1) keeps to the default device; setOutput(2)
// moves to the first output device the audio driver lists, and back to the
// default when there is none or it will not open. SDL_AUDIODRIVER and
// SDL's other variables are honoured.
//
// Without a device (none present, or SDL_AUDIODRIVER naming a driver that does
// not exist) the engine is silent: a sound file that decodes still loads, so
// the program runs on as it would with sound, and playing it does nothing.
// A device that goes away while playing leaves SDL mixing into nothing.
//
// Only RIFF WAVE files load whose header readWaveHeader accepts, the length
// of their sound included; a truncated one is damaged and does not.
//
// SDL2 and SDL2_mixer are opened at the first init, not linked: the mixer
// brings dozens of libraries that a program started without sound, or not
// started yet, has no use for. Without the mixer the engine is silent as
// without a device. Without SDL2 itself there is no decoder either, and the
// header alone decides.
class SdlSoundEngine final : public SoundEngine {
public:
    SdlSoundEngine() = default;
    explicit SdlSoundEngine(SdlLibraryNames libraries) : libraryNames_(std::move(libraries)) {}
    ~SdlSoundEngine() override;
    SdlSoundEngine(const SdlSoundEngine&) = delete;
    SdlSoundEngine& operator=(const SdlSoundEngine&) = delete;

    // A second init before close is ignored; the flags mean nothing here.
    void init(int mixRate, int channels, int flags) override;
    void setOutput(int kind) override;
    // False before init and after close, as in every other failure.
    bool load(Sample slot, const std::string& path) override;
    void play(Sample slot) override;
    void stopAll() override;
    void free(Sample slot) override;
    void close() override;

    bool deviceOpen() const { return deviceOpen_; }
    bool holds(Sample slot) const;

private:
    struct Slot {
        // Null for a sample loaded while no device was open.
        Mix_Chunk* chunk = nullptr;
        bool loaded = false;
    };

    bool openDevice(const char* deviceName);
    void closeDevice();

    SdlLibraryNames libraryNames_;
    const SdlLibrary* library_ = nullptr;
    bool started_ = false;
    bool audioStarted_ = false;
    bool deviceOpen_ = false;
    bool onDefaultDevice_ = false;
    int mixRate_ = 0;
    int mixChannels_ = 0;
    std::array<Slot, kSampleCount> slots_{};
};

} // namespace chompalot
