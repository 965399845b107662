/*
 * Fills both games' timer intervals: entry 0 paces the shot, 1 to 10 the enemy.
 */
#include "game/speed_table.h"

namespace chompalot {

void fillSpeedTable(GameState& state)
{
    state.Velocita[1] = {100, 340, 320, 300, 290, 285, 280, 270, 260, 255, 250};
    state.Velocita[2] = {80, 280, 260, 250, 230, 220, 210, 200, 190, 180, 170};
}

} // namespace chompalot
