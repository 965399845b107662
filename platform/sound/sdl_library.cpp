/*
 * Loads SDL2 and SDL2_mixer at run time and collects the addresses of their functions in two
 * tables. SdlLibrary::open keeps one object per pair of names behind a mutex, and its constructor
 * tries the mixer only after SDL2 has resolved. Nothing here closes a library again, so the
 * addresses handed out stay usable.
 */
#include "platform/sound/sdl_library.h"

#include "platform/library_symbols.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace chompalot {

namespace {

// One name serves as both the table's field and the symbol looked up, so the fields must be
// spelled exactly like the exported functions. It also expects a local variable called library.
#define CHOMPALOT_RESOLVE(functions, name) resolveSymbol(library, #name, functions.name)

std::optional<SdlFunctions> openSdl(const std::string& name)
{
    void* library = openLibrary(name.c_str());
    if (!library)
        return std::nullopt;
    SdlFunctions f;
    // One missing symbol rejects the whole table, so a caller that gets a table need not check
    // single functions for null.
    if (!(CHOMPALOT_RESOLVE(f, SDL_SetHint) && CHOMPALOT_RESOLVE(f, SDL_InitSubSystem)
          && CHOMPALOT_RESOLVE(f, SDL_QuitSubSystem) && CHOMPALOT_RESOLVE(f, SDL_GetNumAudioDevices)
          && CHOMPALOT_RESOLVE(f, SDL_GetAudioDeviceName) && CHOMPALOT_RESOLVE(f, SDL_RWFromConstMem)
          && CHOMPALOT_RESOLVE(f, SDL_LoadWAV_RW) && CHOMPALOT_RESOLVE(f, SDL_FreeWAV)))
        return std::nullopt;
    return f;
}

std::optional<MixerFunctions> openMixer(const std::string& name)
{
    void* library = openLibrary(name.c_str());
    if (!library)
        return std::nullopt;
    MixerFunctions f;
    if (!(CHOMPALOT_RESOLVE(f, Mix_OpenAudioDevice) && CHOMPALOT_RESOLVE(f, Mix_AllocateChannels)
          && CHOMPALOT_RESOLVE(f, Mix_CloseAudio) && CHOMPALOT_RESOLVE(f, Mix_LoadWAV_RW)
          && CHOMPALOT_RESOLVE(f, Mix_PlayChannelTimed) && CHOMPALOT_RESOLVE(f, Mix_HaltChannel)
          && CHOMPALOT_RESOLVE(f, Mix_FreeChunk)))
        return std::nullopt;
    return f;
}

#undef CHOMPALOT_RESOLVE

} // namespace

SdlLibrary::SdlLibrary(const std::string& sdlName, const std::string& mixerName)
    : sdl_(openSdl(sdlName))
{
    if (sdl_)
        mixer_ = openMixer(mixerName);
}

const SdlLibrary& SdlLibrary::open(const std::string& sdlName, const std::string& mixerName)
{
    static std::mutex mutex;
    // Never destroyed, so that an engine closed during exit still finds its functions.
    static auto* opened = new std::map<std::pair<std::string, std::string>, std::unique_ptr<SdlLibrary>>;
    const std::lock_guard lock(mutex);
    // A new pair inserts a null pointer, which the test below fills. A pair that failed to open is
    // kept as well, so later calls return the same result without trying again.
    std::unique_ptr<SdlLibrary>& library = (*opened)[{sdlName, mixerName}];
    if (!library)
        library.reset(new SdlLibrary(sdlName, mixerName));
    return *library;
}

} // namespace chompalot
