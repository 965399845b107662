#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/script.h"

namespace chompalot::player {

struct Options {
    int32_t game = 1;                  // 1 Game A, 2 Game B
    int64_t durationMs = 60'000;       // play for this long, then let the last game run out
    int64_t gameLengthMs = 0;          // give up each game after this long; 0: only at the end
    uint64_t seed = 1;                 // chooses the clock and every reaction time
    bool dense = false;                // a restless player: keys several times a second, the mouse on the device
    std::vector<StoredValue> store; // values the settings store holds before the start
};

// Plays on the headless device the way a person would: follows the enemy from
// lane to lane, fires when a shot is ready and the tongue is out of the way,
// now and then looks away, and at the end stops shooting so the game is lost.
// Returns a replay script of every press and release at the time it was made,
// which replays the same games. The dense player reacts faster, presses a
// key whenever it has nothing better to do, moves the mouse over the device
// and now and then drags it a little.
std::string play(const Options& options, const std::string& commandLine);

} // namespace chompalot::player
