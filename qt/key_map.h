#pragma once

#include <Qt>
#include <cstdint>

namespace chompalot {

// The virtual-key code the device window's key handlers know a Qt key by:
// either Ctrl is 17, the arrows 37 to 40, Esc 27, F1 to F24 112 to 135,
// letters and digits their upper-case ASCII codes. A key without a code of
// its own gives 0, which still reaches the key-up handler and frees the latch.
uint16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace chompalot
