// The keys and pad buttons a player chose, in front of the device window's
// logic: what they give reaches it as the ordinary key and mouse inputs of a
// session, so that a recording never tells which device was used.
#pragma once

#include <functional>

#include "session/script.h"
#include "shell/control_router.h"

namespace chompalot {

class MappedControls {
public:
    using Input = std::function<void(const session::Action&)>;
    explicit MappedControls(Input input) : input_(std::move(input)) {}

    void setMap(const ControlMap& map) { router_.setMap(map); }
    const ControlMap& map() const { return router_.map(); }

    void key(bool down, uint16_t code) { deliver(down ? router_.keyDown(code) : router_.keyUp(code)); }
    void padButton(int32_t pad, PadButton button, bool down) { deliver(router_.padButton(pad, button, down)); }
    void padStick(int32_t pad, int32_t x) { deliver(router_.padStick(pad, x)); }
    void padGone(int32_t pad) { deliver(router_.padGone(pad)); }
    void releaseAll() { deliver(router_.releaseAll()); }

private:
    void deliver(const ControlRouter::Out& out);

    ControlRouter router_;
    Input input_;
};

} // namespace chompalot
