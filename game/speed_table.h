#pragma once

#include "device/state.h"

namespace chompalot {

// The step intervals of both games, set once when the window is created.
void fillSpeedTable(GameState& state);

} // namespace chompalot
