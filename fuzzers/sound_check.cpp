// The sound files' check apart from the others: it needs SDL2 and SDL2_mixer
// at run time, which the engine opens by name.
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

#include "fuzzers/checks.h"
#include "platform/sound/sdl_library.h"
#include "platform/sound/sdl_sound_engine.h"
#include "platform/sound/wave_header.h"

// Starting SDL's audio connects to the session bus, a connection that stays
// for the rest of the process; what libdbus keeps for it, sometimes still
// half-built at exit, is not ours to free. Read only under LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace chompalot::fuzzing {

namespace {

// The rate the program starts its engine at.
constexpr int kMixRate = 22050;

// The engine as PLAY starts it, on a driver that keeps away from the
// speakers: the same hints to the decoder, the same device format. Null when
// SDL2 or the mixer is missing, or no device opens.
const SdlLibrary* startedMixer()
{
    static const SdlLibrary* const library = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        static SdlSoundEngine engine;
        engine.init(kMixRate, 64, 0);
        const SdlLibraryNames names;
        const SdlLibrary& opened = SdlLibrary::open(names.sdl, names.mixer);
        return engine.deviceOpen() ? &opened : nullptr;
    }();
    return library;
}

} // namespace

std::string checkSound(std::span<const uint8_t> data)
{
    std::string why;
    const std::optional<WaveSize> size = readWaveHeader(data, kMixRate, &why);
    if (!size)
        return why.empty() ? "refused without a reason" : std::string();
    if (size->frames > uint64_t{kMaxSoundSeconds} * size->rate)
        return "a sound accepted that is longer than a sample may be";
    if (size->frames * size->channels > kMaxSoundSamples)
        return "a sound accepted with more samples than a sample may convert";
    if (size->mixedBytes > (uint64_t{kMaxSoundSeconds} * kMixRate + 1) * 4)
        return "a sound accepted that takes more than a sample may";

    const SdlLibrary* library = startedMixer();
    if (!library)
        return {};
    const SdlFunctions& sdl = *library->sdl();
    const MixerFunctions& mixer = *library->mixer();
    const auto reader = [&] { return sdl.SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())); };

    // What the engine asks of the decoder without a device.
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (sdl.SDL_LoadWAV_RW(reader(), 1, &spec, &samples, &length)) {
        sdl.SDL_FreeWAV(samples);
        if (static_cast<int64_t>(spec.freq) != size->rate || spec.channels != size->channels)
            return "a header read otherwise than the decoder reads it";
        const uint64_t frameBytes = uint64_t{spec.channels} * (SDL_AUDIO_BITSIZE(spec.format) / 8);
        if (frameBytes == 0 || length / frameBytes > size->frames)
            return "more frames decoded than the header holds";
    }
    // And with one: the sample as it is kept, in the device's format.
    if (Mix_Chunk* chunk = mixer.Mix_LoadWAV_RW(reader(), 1)) {
        const Uint32 bytes = chunk->alen;
        mixer.Mix_FreeChunk(chunk);
        if (bytes > size->mixedBytes)
            return "a sample that takes more than its header said";
    }
    return {};
}

} // namespace chompalot::fuzzing
