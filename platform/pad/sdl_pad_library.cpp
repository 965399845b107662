/*
 * Loads SDL2 at run time into a table of function pointers that is either complete or not handed
 * out. Each library name is tried once: the outcome, failure included, stays in a process-wide map
 * under a mutex, and callers share a pointer into it.
 */
#include "platform/pad/sdl_pad_library.h"

#include "platform/library_symbols.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace chompalot {

namespace {

// One name gives both the symbol's text and the field, so the two cannot differ.
#define CHOMPALOT_RESOLVE(name) resolveSymbol(library, #name, f.name)

std::optional<SdlPadFunctions> load(const char* name)
{
    void* library = openLibrary(name);
    if (!library)
        return std::nullopt;
    SdlPadFunctions f;
    if (!(CHOMPALOT_RESOLVE(SDL_SetHint) && CHOMPALOT_RESOLVE(SDL_InitSubSystem) && CHOMPALOT_RESOLVE(SDL_QuitSubSystem)
          && CHOMPALOT_RESOLVE(SDL_PollEvent) && CHOMPALOT_RESOLVE(SDL_PumpEvents)
          && CHOMPALOT_RESOLVE(SDL_GameControllerOpen) && CHOMPALOT_RESOLVE(SDL_GameControllerClose)
          && CHOMPALOT_RESOLVE(SDL_GameControllerGetJoystick) && CHOMPALOT_RESOLVE(SDL_JoystickInstanceID)
          && CHOMPALOT_RESOLVE(SDL_JoystickAttachVirtualEx) && CHOMPALOT_RESOLVE(SDL_JoystickDetachVirtual)
          && CHOMPALOT_RESOLVE(SDL_JoystickOpen) && CHOMPALOT_RESOLVE(SDL_JoystickClose)
          && CHOMPALOT_RESOLVE(SDL_JoystickSetVirtualButton) && CHOMPALOT_RESOLVE(SDL_JoystickSetVirtualAxis)
          && CHOMPALOT_RESOLVE(SDL_NumJoysticks) && CHOMPALOT_RESOLVE(SDL_JoystickGetDeviceInstanceID)))
        return std::nullopt;
    return f;
}

#undef CHOMPALOT_RESOLVE

} // namespace

const SdlPadFunctions* openSdlPads(const char* name)
{
    static std::mutex mutex;
    // Never deleted, so pointers handed out outlive static destruction; map entries also stay put
    // when others are added.
    static auto* opened = new std::map<std::string, std::optional<SdlPadFunctions>>;
    const std::lock_guard lock(mutex);
    auto found = opened->find(name);
    // A failed load is stored as an empty optional and is not retried.
    if (found == opened->end())
        found = opened->emplace(name, load(name)).first;
    return found->second ? &*found->second : nullptr;
}

} // namespace chompalot
