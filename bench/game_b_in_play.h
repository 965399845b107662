#pragma once

#include "testing/world.h"

namespace chompalot::bench {

// The device in a game of B three and a half seconds after its start: the
// launcher gone without sound, the figure in the middle lane, a shot on its way.
inline void startGameB(testing::World& world)
{
    world.program.splash.pick(2);
    world.program.splash.Puls_PlayClick();
    TForm1& form1 = world.program.form1;
    for (int press = 0; press < 2; ++press) {
        form1.mouseDown(ControlId::Puls_GameB, MouseButton::Left, 5, 5);
        form1.mouseUp(ControlId::Puls_GameB, MouseButton::Left, 5, 5);
    }
    testing::runUntil(form1, world.clock, 3500);
}

} // namespace chompalot::bench
