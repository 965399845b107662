/*
 * Moves the shot one step per TimerSparo tick and the tongue at random times. A shot ends
 * swallowed, as a hit that starts TimerHit, or as a miss; SparoPronto comes back at once except on
 * a hit, where the hit sequence restores it. The tongue rearms its timer after each move.
 */
#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot {

using namespace seg;
using T = TimerId;

void TForm1::TimerSparoTimer()
{
    const int32_t lane = g.CorsiaSparo;
    switch (g.FaseSparo) {
    case 1:
        hide(ImmSparo[lane][1]);
        // The tongue swallows a shot only at its first step.
        if (g.PosLingua == lane) {
            g.SparoPronto = true;
            timers.setEnabled(T::TimerSparo, false);
        } else {
            show(ImmSparo[lane][2]);
        }
        break;
    case 2:
        hide(ImmSparo[lane][2]);
        show(ImmSparo[lane][3]);
        break;
    case 3:
        hide(ImmSparo[lane][3]);
        show(ImmSparo[lane][4]);
        break;
    case 4:
        hide(ImmSparo[lane][4]);
        timers.setEnabled(T::TimerSparo, false);
        // The enemy's lane is compared only now, on the fourth tick, not when the shot was fired.
        if (lane == g.PosNemico) {
            BloccaTimers();
            g.ComandiAttivi = false;
            g.FaseHit = 1;
            timers.setInterval(T::TimerHit, 50);
            timers.setEnabled(T::TimerHit, true);
        } else {
            g.SparoPronto = true;
        }
        break;
    default:
        break;
    }
    g.FaseSparo += 1;
}

void TForm1::ProgrammaLingua()
{
    Randomize();
    // From 200 to 3000 ms, in steps of 200.
    timers.setInterval(T::TimerLingua, (Random(15) + 1) * 200);
    timers.setEnabled(T::TimerLingua, true);
}

void TForm1::TimerLinguaTimer()
{
    timers.setEnabled(T::TimerLingua, false);
    MuoviLingua();
}

void TForm1::MuoviLingua()
{
    const int32_t from = g.PosLingua;
    do
        g.PosLingua = Random(3) + 1;
    while (g.PosLingua == from);
    MostraLingua();
    ProgrammaLingua();
}

} // namespace chompalot
