/*
 * Carries out text commands on SDL virtual joysticks. Each line is split into a verb, a pad number
 * and an argument; the number indexes a list that only grows, so a pad keeps its number after
 * others are detached. Nothing here starts SDL's joystick subsystem, which must be running from
 * the first command until destruction.
 */
#include "platform/pad/virtual_pads.h"

#include <charconv>

#include "device/settings_store.h"
#include "shell/player_controls.h"

namespace chompalot {

namespace {

std::string_view nextWord(std::string_view& line)
{
    line = trimBlanks(line);
    // Without a further space find gives npos, which min cuts to the rest of the line.
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line = line.substr(end);
    return word;
}

// The whole word must be a number that fits: "12x", an empty word and an overflow all give
// nullopt.
std::optional<int32_t> number(std::string_view word)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

} // namespace

VirtualPads::~VirtualPads()
{
    for (SDL_Joystick*& joystick : pads_)
        detach(joystick);
}

void VirtualPads::detach(SDL_Joystick*& joystick)
{
    if (!joystick)
        return;
    // The id is read before closing, while the handle is valid. Detaching needs a device index,
    // which can shift as devices come and go, so it is looked up afresh by id.
    const SDL_JoystickID id = sdl_.SDL_JoystickInstanceID(joystick);
    sdl_.SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < sdl_.SDL_NumJoysticks(); ++i)
        if (sdl_.SDL_JoystickGetDeviceInstanceID(i) == id) {
            sdl_.SDL_JoystickDetachVirtual(i);
            break;
        }
}

void VirtualPads::command(std::string_view line)
{
    const std::string_view verb = nextWord(line);
    if (verb == "attach") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = sdl_.SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach still takes a number, so later pads are numbered as the sender expects.
        pads_.push_back(index < 0 ? nullptr : sdl_.SDL_JoystickOpen(index));
        return;
    }
    const std::optional<int32_t> pad = number(nextWord(line));
    if (!pad || *pad < 0 || static_cast<std::size_t>(*pad) >= pads_.size() || !pads_[static_cast<std::size_t>(*pad)])
        return;
    SDL_Joystick*& joystick = pads_[static_cast<std::size_t>(*pad)];
    const std::string_view argument = nextWord(line);
    if (verb == "detach") {
        detach(joystick);
    } else if (verb == "press" || verb == "release") {
        if (const std::optional<PadButton> button = padButtonNamed(argument))
            sdl_.SDL_JoystickSetVirtualButton(joystick, static_cast<int>(*button), verb == "press" ? SDL_PRESSED : SDL_RELEASED);
    } else if (verb == "stick") {
        // Checked before narrowing: 40000 would otherwise wrap to -25536.
        if (const std::optional<int32_t> x = number(argument); x && *x >= -32768 && *x <= 32767)
            sdl_.SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(*x));
    }
}

} // namespace chompalot
