#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pad/sdl_pad_library.h"
#include "shell/player_controls.h"

namespace chompalot {

// What a pad did: a button, the left stick's horizontal axis, or the pad went.
struct PadEvent {
    enum class Kind : uint8_t { Button, Stick, Gone };
    Kind kind;
    int32_t pad;
    PadButton button = PadButton::South;
    bool down = false;
    int32_t x = 0;
};

// SDL's game-controller part, open while this lives: every pad SDL knows by
// its standard layout is opened as it comes and closed as it goes.
class SdlPads {
public:
    // Nothing when SDL is missing or its game-controller part does not open.
    static std::unique_ptr<SdlPads> open(const SdlPadFunctions* sdl);
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Takes at most `most` of SDL's events (a pad that floods them cannot hold
    // the caller), SDL first looking for pads plugged in or out.
    std::vector<PadEvent> poll(int most = 256);
    // Pads open now.
    int attached() const { return static_cast<int>(pads_.size()); }
    const SdlPadFunctions& sdl() const { return sdl_; }

private:
    explicit SdlPads(const SdlPadFunctions& sdl) : sdl_(sdl) {}

    struct Pad {
        SDL_GameController* controller;
        int32_t id;
    };
    const SdlPadFunctions& sdl_;
    std::vector<Pad> pads_;
};

} // namespace chompalot
