#pragma once

#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace chompalot {

// The SDL2 functions the sound engine calls.
struct SdlFunctions {
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetNumAudioDevices) SDL_GetNumAudioDevices = nullptr;
    decltype(&::SDL_GetAudioDeviceName) SDL_GetAudioDeviceName = nullptr;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
    decltype(&::SDL_LoadWAV_RW) SDL_LoadWAV_RW = nullptr;
    decltype(&::SDL_FreeWAV) SDL_FreeWAV = nullptr;
};

// The SDL2_mixer functions the sound engine calls.
struct MixerFunctions {
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
};

// SDL2 and SDL2_mixer, opened by name at run time rather than linked: the
// mixer's decoders and sound-server clients are some forty-five libraries
// that would otherwise be mapped and relocated at every start, costing start-up
// time and memory to a program that may never play a sound.
//
// A pair of names is opened once and stays open for the rest of the process:
// the audio drivers start threads and register handlers in libraries that
// must not go away under them.
class SdlLibrary {
public:
    static const SdlLibrary& open(const std::string& sdlName, const std::string& mixerName);

    // Null when the library or one of its functions is missing. The mixer is
    // only ever opened over an SDL2 that is there.
    const SdlFunctions* sdl() const { return sdl_ ? &*sdl_ : nullptr; }
    const MixerFunctions* mixer() const { return mixer_ ? &*mixer_ : nullptr; }

private:
    SdlLibrary(const std::string& sdlName, const std::string& mixerName);

    std::optional<SdlFunctions> sdl_;
    std::optional<MixerFunctions> mixer_;
};

} // namespace chompalot
