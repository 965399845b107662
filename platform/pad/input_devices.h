#pragma once

#include <string_view>

namespace chompalot {

// Whether the kernel's list of input devices (the text of
// /proc/bus/input/devices) names a joystick or a gamepad: a device with a
// joystick handler, or with keys among the joystick's and gamepad's buttons.
// Keyboards and mice alone are no pad, so a desktop without one never loads
// SDL for it.
bool listsAPad(std::string_view devices);

// The same for the machine as it is now; false when the list cannot be read.
bool padIsThere();

} // namespace chompalot
