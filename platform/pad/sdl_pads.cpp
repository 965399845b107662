/*
 * Turns SDL's game-controller events into PadEvents. Opening sets the hints, then starts the
 * subsystem; poll then keeps the list of open controllers in step with SDL's arrival and removal
 * events, and passes on buttons and the left stick only for pads in that list. Pads are identified
 * throughout by SDL's instance id.
 */
#include "platform/pad/sdl_pads.h"

#include <algorithm>

namespace chompalot {

// poll casts SDL's button numbers straight to PadButton, so the two numberings must agree; these
// checks pin chosen points and the count.
static_assert(static_cast<int>(PadButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::North) == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(kPadButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

std::unique_ptr<SdlPads> SdlPads::open(const SdlPadFunctions* sdl)
{
    if (!sdl)
        return nullptr;
    // The program has no SDL window: pads are read whichever window has the
    // keyboard, and the caller decides whether they count.
    sdl->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL would otherwise take over SIGINT and SIGTERM from the program.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    // The constructor is private, out of std::make_unique's reach.
    return std::unique_ptr<SdlPads>(new SdlPads(*sdl));
}

// Controllers are closed first, while the subsystem that owns them still runs.
SdlPads::~SdlPads()
{
    for (const Pad& pad : pads_)
        sdl_.SDL_GameControllerClose(pad.controller);
    sdl_.SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<PadEvent> SdlPads::poll(int most)
{
    std::vector<PadEvent> events;
    const auto known = [this](int32_t id) {
        return std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    };
    SDL_Event e;
    // Ignored events count towards the limit too. The limit is tested before SDL_PollEvent, so an
    // event beyond it stays queued for the next call instead of being lost.
    for (int taken = 0; taken < most && sdl_.SDL_PollEvent(&e); ++taken) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an arrival `which` is a device index, good only for opening; in the removal,
            // button and axis events it is the instance id.
            if (SDL_GameController* controller = sdl_.SDL_GameControllerOpen(e.cdevice.which)) {
                const int32_t id = sdl_.SDL_JoystickInstanceID(sdl_.SDL_GameControllerGetJoystick(controller));
                // Opened twice (SDL announces the pads there at the start
                // besides those it finds): one handle is enough.
                if (known(id))
                    sdl_.SDL_GameControllerClose(controller);
                else
                    pads_.push_back({controller, id});
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int32_t id = e.cdevice.which;
            const auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
            // A pad that was never opened leaves without a Gone event.
            if (gone != pads_.end()) {
                sdl_.SDL_GameControllerClose(gone->controller);
                pads_.erase(gone);
                events.push_back({PadEvent::Kind::Gone, id});
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons numbered past the D-pad's right have no PadButton and are dropped before the
            // cast.
            if (e.cbutton.button < kPadButtonCount && known(e.cbutton.which))
                events.push_back({PadEvent::Kind::Button, e.cbutton.which, static_cast<PadButton>(e.cbutton.button),
                                  e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        case SDL_CONTROLLERAXISMOTION:
            // South and false merely fill fields that a Stick event does not use.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && known(e.caxis.which))
                events.push_back({PadEvent::Kind::Stick, e.caxis.which, PadButton::South, false, e.caxis.value});
            break;
        default: break;
        }
    }
    return events;
}

} // namespace chompalot
