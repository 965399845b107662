// The controls a player chooses: which key and which pad button stand for
// each of the device's keys and buttons, and the stored text of that choice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/settings_store.h"

namespace chompalot {

// What a player can do with the device's keys and buttons, in the order the
// Controls dialog lists them.
enum class PlayerAction : uint8_t { Left, Right, Fire, GameA, GameB, Time };
inline constexpr int kPlayerActionCount = 6;
inline constexpr std::array<PlayerAction, kPlayerActionCount> kPlayerActions = {
    PlayerAction::Left, PlayerAction::Right, PlayerAction::Fire,
    PlayerAction::GameA, PlayerAction::GameB, PlayerAction::Time};

// "Left", "Right", "Fire", "GameA", "GameB", "Time": the name in the stored
// text and in the dialog.
std::string_view actionName(PlayerAction action);

// A pad's buttons by their place on the standard layout, numbered as SDL's
// game controller numbers them.
enum class PadButton : uint8_t {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick,
    LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
};
inline constexpr int kPadButtonCount = 15;

// "South", "DPadLeft", ...: the button's name in the stored text and the dialog.
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonNamed(std::string_view name);

// A key by its virtual-key code: "Ctrl", "Left", "A", "F5", "NumPad3",
// "Comma"... Empty for a code without a name, which no mapping can take.
std::string_view keyName(uint16_t code);
std::optional<uint16_t> keyNamed(std::string_view name);

// The menu's F1, F2 and Esc, and every key without a name, stay what they are.
bool isMappableKey(uint16_t code);

// The key and the pad button of each action; an action may have neither
// when another took its key or button away.
class ControlMap {
public:
    struct Binding {
        std::optional<uint16_t> key;
        std::optional<PadButton> button;
        bool operator==(const Binding&) const = default;
    };

    // Ctrl, Left and Right as the device's own keys; A, B and T for Game A,
    // Game B and Time; on a pad the D-pad, South, Start, Back and North.
    static ControlMap defaults();

    const Binding& binding(PlayerAction action) const { return bindings_[index(action)]; }
    std::optional<PlayerAction> actionOfKey(uint16_t code) const;
    std::optional<PlayerAction> actionOfButton(PadButton button) const;

    // Gives the key to the action; another action that had it loses it and is
    // returned. An unmappable key changes nothing.
    std::optional<PlayerAction> assignKey(PlayerAction action, uint16_t code);
    std::optional<PlayerAction> assignButton(PlayerAction action, PadButton button);

    // "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; ...", every
    // action in the dialog's order, "none" where one has no key or button.
    std::string text() const;
    // The text as `text` writes it. Whatever of it cannot be taken (a damaged
    // or cut entry, an unknown action, key or button, an unmappable key, a key
    // or button that an earlier entry has already, an action named twice) is
    // passed over, and each action's key and button that no good entry gave
    // is its default, unless a good entry took that one for another action.
    static ControlMap fromText(std::string_view text);

    bool operator==(const ControlMap&) const = default;

private:
    static std::size_t index(PlayerAction action) { return static_cast<std::size_t>(action); }
    std::array<Binding, kPlayerActionCount> bindings_{};
};

inline constexpr std::string_view kControlsValueName = "Controls";

// What the store holds, the defaults where it holds nothing (a value longer
// than the store takes reads as nothing).
ControlMap storedControls(SettingsStore& store);
void storeControls(SettingsStore& store, const ControlMap& map);

} // namespace chompalot
