#pragma once

#include <cstdint>
#include <string>

namespace chompalot::testing {

// A replay script of `durationMs` of play by a player who presses at random
// what a person at the device can press: Ctrl and the arrow keys held for a
// human while (a long hold repeats), Game A, Game B and Time, drags of the
// device, right-clicks followed by menu commands other than Exit, and now and
// then idles long enough for a game to end and the watch to come back. The
// same seed gives the same script.
std::string randomPlayScript(uint64_t seed, int64_t durationMs);

} // namespace chompalot::testing
