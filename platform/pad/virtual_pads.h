#pragma once

#include <string_view>
#include <vector>

#include "platform/pad/sdl_pad_library.h"

namespace chompalot {

// A test aid, and only that: the tests' pads, SDL's virtual joysticks inside
// the program, which never appear under /dev/input. The program takes their
// commands from the FIFO that CHOMPALOT_TEST_PADS names, one a line:
// "attach" (pads are numbered 0, 1, ... in the order attached), "detach N",
// "press N BUTTON", "release N BUTTON" (BUTTON as the stored controls name
// it: South, Start, DPadLeft...), "stick N X" (the left stick's horizontal
// axis, -32768 to 32767). Anything else is passed over.
class VirtualPads {
public:
    explicit VirtualPads(const SdlPadFunctions& sdl) : sdl_(sdl) {}
    ~VirtualPads();
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    void command(std::string_view line);

private:
    void detach(SDL_Joystick*& joystick);

    const SdlPadFunctions& sdl_;
    // Null once detached, so that the numbers stay.
    std::vector<SDL_Joystick*> pads_;
};

} // namespace chompalot
