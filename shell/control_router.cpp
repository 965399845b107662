/*
 * Keeps, for each action, the list of sources that hold it: the action goes down with the first
 * entry and up when the last one is gone. Keys, pad buttons and sticks are first made into a
 * Source; one that is already held goes back to the action it pressed, and only a new one is
 * looked up in the map, so a changed map never strands a held input. The events come back in the
 * order in which the logic must see them. An input's release has to be reported too, or its action
 * stays down.
 */
#include "shell/control_router.h"

#include <algorithm>

#include "device/device_window.h"

namespace chompalot {

namespace {

// The device's key of Left, Right and Fire; none for the buttons.
std::optional<uint16_t> deviceKey(PlayerAction action)
{
    switch (action) {
    case PlayerAction::Left: return kKeyLeft;
    case PlayerAction::Right: return kKeyRight;
    case PlayerAction::Fire: return kKeyCtrl;
    default: return std::nullopt;
    }
}

ControlId deviceButton(PlayerAction action)
{
    switch (action) {
    case PlayerAction::GameA: return ControlId::Puls_GameA;
    case PlayerAction::GameB: return ControlId::Puls_GameB;
    default: return ControlId::Puls_Time;
    }
}

MappedInput key(bool down, uint16_t code) { return {down ? MappedInput::Kind::KeyDown : MappedInput::Kind::KeyUp, code}; }

MappedInput click(bool down, ControlId control)
{
    // The point counts from the control's own corner, not the window's: a control 31 wide and 20
    // high gives 15, 10.
    const Rect& rect = controlInfo(control).rect;
    return {down ? MappedInput::Kind::ButtonDown : MappedInput::Kind::ButtonUp, 0, control, rect.width / 2, rect.height / 2};
}

// The device's keys come only from the keys mapped to them.
uint16_t withoutRole(uint16_t code) { return code == kKeyCtrl || code == kKeyLeft || code == kKeyRight ? 0 : code; }

} // namespace

const PlayerAction* ControlRouter::holder(const Source& source) const
{
    // The callers look here before they ask the map, so a source is in one list at most and the
    // first match is the only one. The pointer is into kPlayerActions and stays valid while the
    // lists change.
    for (const PlayerAction& action : kPlayerActions) {
        const auto& sources = held_[static_cast<std::size_t>(action)];
        if (std::find(sources.begin(), sources.end(), source) != sources.end())
            return &action;
    }
    return nullptr;
}

bool ControlRouter::anyHeld() const
{
    return std::any_of(held_.begin(), held_.end(), [](const auto& sources) { return !sources.empty(); });
}

ControlRouter::Out ControlRouter::press(PlayerAction action, const Source& source)
{
    std::vector<Source>& sources = held(action);
    const std::optional<uint16_t> device = deviceKey(action);
    if (std::find(sources.begin(), sources.end(), source) != sources.end()) {
        // Only the keyboard repeats, and only the device's keys show it.
        if (device && source.kind == Source::Kind::Key)
            return {key(true, *device)};
        return {};
    }
    // Read before the push, after which the list is never empty.
    const bool wasDown = !sources.empty();
    sources.push_back(source);
    Out out;
    if (device) {
        // With Left held by its key, a D-pad press joins the list and gives no second key down.
        if (!wasDown)
            out.push_back(key(true, *device));
        return out;
    }
    // The key is passed on even when a pad button already holds the action; only the click is held
    // back. With the default map, the A key gives key down 65 and then the click on Puls_GameA.
    if (source.kind == Source::Kind::Key)
        out.push_back(key(true, withoutRole(source.code)));
    if (!wasDown)
        out.push_back(click(true, deviceButton(action)));
    return out;
}

ControlRouter::Out ControlRouter::release(const Source& source)
{
    const PlayerAction* action = holder(source);
    if (!action)
        return {};
    std::vector<Source>& sources = held(*action);
    // holder has just found the source, so the search cannot end at end(), which must not be
    // erased.
    sources.erase(std::find(sources.begin(), sources.end(), source));
    const bool nowUp = sources.empty();
    Out out;
    if (const std::optional<uint16_t> device = deviceKey(*action)) {
        if (nowUp)
            out.push_back(key(false, *device));
        return out;
    }
    // The reverse of press: the click ends before the key goes up.
    if (nowUp)
        out.push_back(click(false, deviceButton(*action)));
    if (source.kind == Source::Kind::Key)
        out.push_back(key(false, withoutRole(source.code)));
    return out;
}

ControlRouter::Out ControlRouter::keyDown(uint16_t code)
{
    // The pad is 0 for keys, here and in keyUp, so that both build equal sources. The kind keeps a
    // key apart from a pad button with the same number.
    const Source source{Source::Kind::Key, 0, code};
    // A key held since before the mapping changed repeats what it pressed.
    if (const PlayerAction* action = holder(source))
        return press(*action, source);
    if (const std::optional<PlayerAction> action = map_.actionOfKey(code))
        return press(*action, source);
    return {key(true, withoutRole(code))};
}

ControlRouter::Out ControlRouter::keyUp(uint16_t code)
{
    const Source source{Source::Kind::Key, 0, code};
    if (holder(source))
        return release(source);
    return {key(false, withoutRole(code))};
}

ControlRouter::Out ControlRouter::padButton(int32_t pad, PadButton button, bool down)
{
    const Source source{Source::Kind::Button, pad, static_cast<uint16_t>(button)};
    // A button that pressed nothing is in no list, and its release gives no events.
    if (!down)
        return release(source);
    if (const PlayerAction* action = holder(source))
        return press(*action, source);
    if (const std::optional<PlayerAction> action = map_.actionOfButton(button))
        return press(*action, source);
    return {};
}

ControlRouter::Out ControlRouter::padStick(int32_t pad, int32_t x)
{
    auto it = std::find_if(sticks_.begin(), sticks_.end(), [pad](const auto& s) { return s.first == pad; });
    if (it == sticks_.end()) {
        sticks_.emplace_back(pad, 0);
        it = sticks_.end() - 1;
    }
    const int way = it->second;
    int next = way;
    // Pushed right, a stick at 10000 stays right, since 10000 is not below 9830; at 9000 it lets
    // go, and it then needs 16384 to press again.
    if ((way < 0 && x > -kStickRelease) || (way > 0 && x < kStickRelease))
        next = 0;
    // A jump from one side to the other passes both tests in one call: from 1, an x of -20000
    // gives 0 and then -1.
    if (next == 0)
        next = x <= -kStickPress ? -1 : x >= kStickPress ? 1 : 0;
    if (next == way)
        return {};
    // Kept even when no action is mapped to this way; the later release then finds no holder and
    // gives nothing.
    it->second = next;
    const auto stickSource = [pad](int w) {
        // The source carries the twin D-pad button's code but its own kind, so stick and D-pad can
        // hold the same action side by side.
        return Source{Source::Kind::Stick, pad, static_cast<uint16_t>(w < 0 ? PadButton::DPadLeft : PadButton::DPadRight)};
    };
    Out out;
    // The old way is released first, so that Left is up before Right goes down.
    if (way != 0)
        out = release(stickSource(way));
    if (next != 0) {
        const PadButton twin = next < 0 ? PadButton::DPadLeft : PadButton::DPadRight;
        if (const std::optional<PlayerAction> action = map_.actionOfButton(twin)) {
            const Out pressed = press(*action, stickSource(next));
            out.insert(out.end(), pressed.begin(), pressed.end());
        }
    }
    return out;
}

ControlRouter::Out ControlRouter::padGone(int32_t pad)
{
    std::erase_if(sticks_, [pad](const auto& s) { return s.first == pad; });
    Out out;
    for (auto& sources : held_) {
        // release erases from the very list being walked, so the walk goes over a copy.
        const std::vector<Source> copy = sources;
        for (const Source& source : copy) {
            if (source.kind == Source::Kind::Key || source.pad != pad)
                continue;
            const Out released = release(source);
            out.insert(out.end(), released.begin(), released.end());
        }
    }
    return out;
}

ControlRouter::Out ControlRouter::releaseAll()
{
    // A stick that is still pushed counts as centred from here on, and its next report presses
    // again.
    sticks_.clear();
    Out out;
    for (auto& sources : held_) {
        const std::vector<Source> copy = sources;
        for (const Source& source : copy) {
            const Out released = release(source);
            out.insert(out.end(), released.begin(), released.end());
        }
    }
    return out;
}

} // namespace chompalot
