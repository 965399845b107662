#pragma once

#include <SDL.h>

namespace chompalot {

// The SDL2 functions the pads need: its game-controller part, and the
// virtual joysticks of the tests' aid.
struct SdlPadFunctions {
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_PollEvent) SDL_PollEvent = nullptr;
    decltype(&::SDL_PumpEvents) SDL_PumpEvents = nullptr;
    decltype(&::SDL_GameControllerOpen) SDL_GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) SDL_GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetJoystick) SDL_GameControllerGetJoystick = nullptr;
    decltype(&::SDL_JoystickInstanceID) SDL_JoystickInstanceID = nullptr;
    decltype(&::SDL_JoystickAttachVirtualEx) SDL_JoystickAttachVirtualEx = nullptr;
    decltype(&::SDL_JoystickDetachVirtual) SDL_JoystickDetachVirtual = nullptr;
    decltype(&::SDL_JoystickOpen) SDL_JoystickOpen = nullptr;
    decltype(&::SDL_JoystickClose) SDL_JoystickClose = nullptr;
    decltype(&::SDL_JoystickSetVirtualButton) SDL_JoystickSetVirtualButton = nullptr;
    decltype(&::SDL_JoystickSetVirtualAxis) SDL_JoystickSetVirtualAxis = nullptr;
    decltype(&::SDL_NumJoysticks) SDL_NumJoysticks = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) SDL_JoystickGetDeviceInstanceID = nullptr;
};

// SDL2 opened by name at run time, as the sound opens it, and only when a pad
// is there: the launcher never loads it. Null when the library or one of its
// functions (SDL 2.26's virtual joysticks among them) is missing. Opened once,
// never closed.
const SdlPadFunctions* openSdlPads(const char* name = "libSDL2-2.0.so.0");

} // namespace chompalot
