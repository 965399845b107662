#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/program.h"
#include "testing/world.h"

namespace chompalot::testing {

// Noon: the watch shows a plain time and Randomize a fixed seed.
inline constexpr int64_t kNoon = 43'200'000;

// A player that watches the screen as a person would, without hurry: it
// walks the figure into the enemy's lane and fires, until the game has
// `untilScore` points; then it lets the enemy bite until the game is over.
// It gives up after `limitMs` of virtual time. Returns the game's score.
inline int32_t playOneGame(Program& program, ManualClock& clock, int32_t untilScore, int64_t limitMs)
{
    TForm1& form = program.form1;
    const int64_t start = clock.now;
    form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    if (!form.g.InGioco) {
        // The first press at the power-on display only brings the watch.
        runUntil(form, clock, clock.now + 200);
        form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
        form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    }
    int32_t score = 0;
    while (form.g.InGioco && clock.now - start < limitMs) {
        runUntil(form, clock, clock.now + 60);
        score = form.g.Punteggio;
        if (!form.g.ComandiAttivi || score >= untilScore)
            continue;
        uint16_t key = kKeyCtrl;
        if (form.g.PosOmino < form.g.PosNemico)
            key = kKeyRight;
        else if (form.g.PosOmino > form.g.PosNemico)
            key = kKeyLeft;
        else if (!form.g.SparoPronto)
            continue;
        form.FormKeyDown(key);
        runUntil(form, clock, clock.now + 30);
        form.FormKeyUp(key);
    }
    return score;
}

} // namespace chompalot::testing
