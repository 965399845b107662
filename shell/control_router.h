// Physical keys and pad buttons turned into the device's own key and mouse
// events, before the logic sees them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/controls.h"
#include "shell/player_controls.h"

namespace chompalot {

// An event of the device window as a mapped control gives it: a key with its
// code, or the left button pressed or released at a control's centre.
struct MappedInput {
    enum class Kind : uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp };
    Kind kind;
    uint16_t key = 0;
    ControlId control = ControlId::Im_Base;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const MappedInput&) const = default;
};

// The left stick presses at half its travel and lets go below 30 % of it, so
// that a stick resting near the middle never flickers.
inline constexpr int kStickPress = 16384;
inline constexpr int kStickRelease = 9830;

// Every physical input goes through here. Left, Right and Fire are the device's
// keys 37, 39 and 17 (a held key repeats them, as the keyboard repeats; a
// pad button does not); Game A, Game B and Time are a left click at the
// button's centre, and a key mapped to one also reaches the logic as itself,
// its key down before the click and its key up after it. Any other key reaches
// the logic as itself, but Ctrl, Left and Right that are no longer mapped
// come as code 0, like every key without a role. An action held from several
// sources is down from the first one's press to the last one's release.
class ControlRouter {
public:
    using Out = std::vector<MappedInput>;

    explicit ControlRouter(ControlMap map = ControlMap::defaults()) : map_(map) {}

    // Held inputs keep the action they pressed until they are released.
    void setMap(const ControlMap& map) { map_ = map; }
    const ControlMap& map() const { return map_; }

    Out keyDown(uint16_t code);
    Out keyUp(uint16_t code);
    // `pad` tells pads apart; the left stick's horizontal axis, -32768 to 32767,
    // stands for the D-pad's left and right buttons.
    Out padButton(int32_t pad, PadButton button, bool down);
    Out padStick(int32_t pad, int32_t x);
    // Whatever the pad held is released.
    Out padGone(int32_t pad);
    // Whatever anything held is released: the window lost the keyboard.
    Out releaseAll();

    bool anyHeld() const;

private:
    struct Source {
        enum class Kind : uint8_t { Key, Button, Stick } kind;
        int32_t pad;
        uint16_t code; // the key's code, or the button the stick stands for
        bool operator==(const Source&) const = default;
    };

    Out press(PlayerAction action, const Source& source);
    Out release(const Source& source);
    // The action that holds the source, if any.
    const PlayerAction* holder(const Source& source) const;
    std::vector<Source>& held(PlayerAction action) { return held_[static_cast<std::size_t>(action)]; }

    ControlMap map_;
    std::array<std::vector<Source>, kPlayerActionCount> held_;
    // Which way each pad's stick is pushed: -1, 0 or 1.
    std::vector<std::pair<int32_t, int>> sticks_;
};

} // namespace chompalot
