/*
 * Keeps which key and which pad button belong to each action, and turns that map into the stored
 * text and back. The name tables serve both directions: text writes the names and fromText
 * searches for them, so a renamed entry is no longer found in text stored earlier. Each way of
 * filling a map leaves a key or button with one action at most, which is why actionOfKey and
 * actionOfButton can return the first match.
 */
#include "shell/player_controls.h"

#include <vector>

#include "device/device_window.h"

namespace chompalot {

namespace {

// In the order of the PlayerAction values, which are the index. The names are part of the stored
// text.
constexpr std::array<std::string_view, kPlayerActionCount> kActionNames = {"Left", "Right", "Fire", "GameA", "GameB", "Time"};

// The position is the PadButton value, in padButtonName and in padButtonNamed alike, so moving a
// name changes the meaning of stored maps.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {
    "South", "East", "West", "North", "Back", "Guide", "Start", "LeftStick", "RightStick",
    "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

struct NamedKey {
    uint16_t code;
    std::string_view name;
};

// The keys with a code of their own other than letters, digits and F1 to F24.
// The punctuation keys go by words: their marks would clash with the stored
// text's own.
constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {16, "Shift"}, {17, "Ctrl"},
    {18, "Alt"}, {19, "Pause"}, {20, "CapsLock"}, {27, "Esc"}, {32, "Space"}, {33, "PageUp"},
    {34, "PageDown"}, {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"},
    {40, "Down"}, {44, "Print"}, {45, "Insert"}, {46, "Delete"}, {91, "Super"}, {92, "SuperRight"},
    {93, "Menu"}, {106, "NumPadMultiply"}, {107, "NumPadAdd"}, {109, "NumPadSubtract"},
    {110, "NumPadDecimal"}, {111, "NumPadDivide"}, {144, "NumLock"}, {145, "ScrollLock"},
    {186, "Semicolon"}, {187, "Equals"}, {188, "Comma"}, {189, "Minus"}, {190, "Period"},
    {191, "Slash"}, {192, "Backquote"}, {219, "BracketLeft"}, {220, "Backslash"},
    {221, "BracketRight"}, {222, "Quote"},
};

// "F1" ... "F24" and "NumPad0" ... "NumPad9", spelled once.
const std::vector<std::string>& numberedKeyNames()
{
    // Static because keyName hands out views into these strings, which must outlive the call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // keyName counts on this layout: F1 to F24 at 0 to 23, then NumPad0 to NumPad9 at 24 to
        // 33.
        for (int i = 0; i < 24; ++i)
            n.push_back(std::string("F").append(std::to_string(i + 1)));
        for (int i = 0; i < 10; ++i)
            n.push_back(std::string("NumPad").append(std::to_string(i)));
        return n;
    }();
    return names;
}

constexpr uint16_t kKeyF1 = 112;
constexpr uint16_t kKeyF2 = 113;

struct Defaults {
    uint16_t key;
    PadButton button;
};
// One entry for each action, in the order of the actions. No key or button may appear twice, since
// defaults() copies the entries unchecked.
constexpr std::array<Defaults, kPlayerActionCount> kDefaults = {{
    {kKeyLeft, PadButton::DPadLeft},
    {kKeyRight, PadButton::DPadRight},
    {kKeyCtrl, PadButton::South},
    {'A', PadButton::Start},
    {'B', PadButton::Back},
    {'T', PadButton::North},
}};

// The match is exact, capitals included: "fire" finds nothing.
std::optional<PlayerAction> actionNamed(std::string_view name)
{
    for (PlayerAction action : kPlayerActions)
        if (actionName(action) == name)
            return action;
    return std::nullopt;
}

} // namespace

std::string_view actionName(PlayerAction action) { return kActionNames[static_cast<std::size_t>(action)]; }

std::string_view padButtonName(PadButton button) { return kButtonNames[static_cast<std::size_t>(button)]; }

std::optional<PadButton> padButtonNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name)
            return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string_view keyName(uint16_t code)
{
    // Letters take slots 0 to 25 and digits 26 to 35, so the key 7 is at 26 + 7 = 33. Static, as
    // the returned views point into it.
    static const std::array<std::string, 36> lettersAndDigits = [] {
        std::array<std::string, 36> n;
        for (int i = 0; i < 26; ++i)
            n[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i)
            n[static_cast<std::size_t>(26 + i)] = std::string(1, static_cast<char>('0' + i));
        return n;
    }();
    if (code >= 'A' && code <= 'Z')
        return lettersAndDigits[code - 'A'];
    if (code >= '0' && code <= '9')
        return lettersAndDigits[26 + (code - '0')];
    // Code 112 gives index 0, "F1", and 135 gives 23, "F24".
    if (code >= 112 && code <= 135)
        return numberedKeyNames()[code - 112];
    // Code 96 gives index 24, "NumPad0", and 105 gives 33, "NumPad9".
    if (code >= 96 && code <= 105)
        return numberedKeyNames()[24 + (code - 96)];
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code)
            return key.name;
    // An empty name means that the code has none; isMappableKey and keyNamed both rely on it.
    return {};
}

std::optional<uint16_t> keyNamed(std::string_view name)
{
    // Without this an empty name would match the first code that has no name, which is 1.
    if (name.empty())
        return std::nullopt;
    // Every code that has a name is below 256.
    for (uint16_t code = 1; code < 256; ++code)
        if (keyName(code) == name)
            return code;
    return std::nullopt;
}

bool isMappableKey(uint16_t code)
{
    // F1, F2 and Esc are the shortcuts of the menu's enabled items. F3 and F4 belong to disabled
    // ones and can be mapped. A key without a name is refused because the stored text could not
    // express it.
    return code != kKeyF1 && code != kKeyF2 && code != kKeyEscape && !keyName(code).empty();
}

ControlMap ControlMap::defaults()
{
    ControlMap map;
    for (PlayerAction action : kPlayerActions) {
        map.bindings_[index(action)].key = kDefaults[index(action)].key;
        map.bindings_[index(action)].button = kDefaults[index(action)].button;
    }
    return map;
}

std::optional<PlayerAction> ControlMap::actionOfKey(uint16_t code) const
{
    // An action without a key holds an empty optional, which equals no code.
    for (PlayerAction action : kPlayerActions)
        if (bindings_[index(action)].key == code)
            return action;
    return std::nullopt;
}

std::optional<PlayerAction> ControlMap::actionOfButton(PadButton button) const
{
    for (PlayerAction action : kPlayerActions)
        if (bindings_[index(action)].button == button)
            return action;
    return std::nullopt;
}

// Returns the action that lost the key. nullopt covers three cases: the key cannot be mapped, the
// action had it already, or it was free. With the default map, giving A to Fire takes it from
// GameA, which is left without a key, and returns GameA; Ctrl then belongs to no action.
std::optional<PlayerAction> ControlMap::assignKey(PlayerAction action, uint16_t code)
{
    if (!isMappableKey(code))
        return std::nullopt;
    // Looked up before the new binding is written; afterwards the search could find `action`
    // itself.
    std::optional<PlayerAction> had = actionOfKey(code);
    if (had == action)
        return std::nullopt;
    if (had)
        bindings_[index(*had)].key.reset();
    bindings_[index(action)].key = code;
    return had;
}

// Works like assignKey, except that no pad button is refused.
std::optional<PlayerAction> ControlMap::assignButton(PlayerAction action, PadButton button)
{
    std::optional<PlayerAction> had = actionOfButton(button);
    if (had == action)
        return std::nullopt;
    if (had)
        bindings_[index(*had)].button.reset();
    bindings_[index(action)].button = button;
    return had;
}

// The default map begins "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South". A missing
// binding is written as "none", so that fromText can tell it from one that was left out and does
// not fill in the default.
std::string ControlMap::text() const
{
    std::string text;
    for (PlayerAction action : kPlayerActions) {
        const Binding& b = bindings_[index(action)];
        if (!text.empty())
            text += "; ";
        text += actionName(action);
        text += '=';
        text += b.key ? keyName(*b.key) : "none";
        text += ',';
        text += b.button ? padButtonName(*b.button) : "none";
    }
    return text;
}

// Reads in two passes: the entries first, then the defaults for whatever they left open. Malformed
// entries and unknown names are skipped without a report, so any text gives a usable map.
ControlMap ControlMap::fromText(std::string_view text)
{
    ControlMap map;
    // `named` marks actions whose entry was read; the other two mark keys and buttons that the
    // text has settled, "none" included.
    std::array<bool, kPlayerActionCount> named{}, keyGiven{}, buttonGiven{};
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view entry = trimBlanks(text.substr(0, end));
        // The last entry needs no semicolon: substr takes the rest, and the empty view ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const std::size_t equals = entry.find('=');
        // Searched from the equals sign on, so a comma in front of it is not taken for the
        // separator.
        const std::size_t comma = entry.find(',', equals == std::string_view::npos ? 0 : equals);
        if (equals == std::string_view::npos || comma == std::string_view::npos)
            continue;
        const std::optional<PlayerAction> action = actionNamed(trimBlanks(entry.substr(0, equals)));
        // When an action is named twice, the first entry counts.
        if (!action || named[index(*action)])
            continue;
        named[index(*action)] = true;
        // In "Fire=Ctrl,South" the signs are at 4 and 9, so the key is the 9 - 4 - 1 = 4
        // characters from 5 on.
        const std::string_view key = trimBlanks(entry.substr(equals + 1, comma - equals - 1));
        const std::string_view button = trimBlanks(entry.substr(comma + 1));
        Binding& b = map.bindings_[index(*action)];
        if (key == "none") {
            // A key that is unknown, not mappable or already taken by an earlier entry leaves this
            // false, and the second pass tries the default instead.
            keyGiven[index(*action)] = true;
        } else if (const auto code = keyNamed(key); code && isMappableKey(*code) && !map.actionOfKey(*code)) {
            b.key = code;
            keyGiven[index(*action)] = true;
        }
        if (button == "none") {
            buttonGiven[index(*action)] = true;
        } else if (const auto pad = padButtonNamed(button); pad && !map.actionOfButton(*pad)) {
            b.button = pad;
            buttonGiven[index(*action)] = true;
        }
    }
    // Runs only after the whole text is read, so that a default cannot take a key which a later
    // entry names. With the text "Left=A,DPadLeft", Left gets A; GameA, whose default is also A,
    // stays without a key but still gets Start.
    for (PlayerAction action : kPlayerActions) {
        const Defaults& d = kDefaults[index(action)];
        Binding& b = map.bindings_[index(action)];
        if (!keyGiven[index(action)] && !map.actionOfKey(d.key))
            b.key = d.key;
        if (!buttonGiven[index(action)] && !map.actionOfButton(d.button))
            b.button = d.button;
    }
    return map;
}

ControlMap storedControls(SettingsStore& store)
{
    const std::optional<std::string> text = store.readValue(kControlsValueName);
    return text ? ControlMap::fromText(*text) : ControlMap::defaults();
}

// The text spells out each action's bindings, so a stored map does not follow later changes of
// kDefaults.
void storeControls(SettingsStore& store, const ControlMap& map) { store.writeValue(kControlsValueName, map.text()); }

} // namespace chompalot
