/*
 * Turns each input the router gave into a session key event or left mouse button event, and passes
 * them to the callback one by one in the router's order.
 */
#include "qt/mapped_controls.h"

namespace chompalot {

void MappedControls::deliver(const ControlRouter::Out& out)
{
    for (const MappedInput& in : out) {
        switch (in.kind) {
        case MappedInput::Kind::KeyDown:
        case MappedInput::Kind::KeyUp: input_(session::KeyEvent{in.kind == MappedInput::Kind::KeyDown, in.key}); break;
        case MappedInput::Kind::ButtonDown:
        case MappedInput::Kind::ButtonUp:
            input_(session::MouseButtonEvent{in.kind == MappedInput::Kind::ButtonDown, in.control, MouseButton::Left, in.x, in.y});
            break;
        }
    }
}

} // namespace chompalot
