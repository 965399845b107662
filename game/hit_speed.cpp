/*
 * Plays the sequence after a hit, one TimerHit tick per phase, then adds ten points. The new score
 * picks the enemy's pace. Phase 6 restarts enemy and tongue before the speed is computed, since a
 * score at a full thousand stops them again for the bonus.
 */
#include "device/device_window.h"

namespace chompalot {

using T = TimerId;

void TForm1::TimerHitTimer()
{
    switch (g.FaseHit) {
    case 1:
        MostraTuttoNemico(false);
        Suona(Sample::Enemy);
        timers.setInterval(T::TimerHit, 175);
        break;
    case 2:
        MostraNemico(1);
        Suona(Sample::Shoot);
        timers.setInterval(T::TimerHit, 250);
        break;
    case 3:
        MostraTuttoNemico(false);
        Suona(Sample::Enemy);
        break;
    case 4:
        MostraNemico(1);
        Suona(Sample::Shoot);
        break;
    case 5:
        MostraTuttoNemico(false);
        Suona(Sample::Enemy);
        // The pause follows the speed before this hit; the new one comes next.
        timers.setInterval(T::TimerHit, 2 * timers.interval(T::TimerNemicoAttacca));
        break;
    case 6:
        GeneraNemico();
        ProgrammaLingua();
        timers.setEnabled(T::TimerHit, false);
        g.ComandiAttivi = true;
        g.SparoPronto = true;
        g.Punteggio += 10;
        // Takes the score by reference: past 9990 it wraps, so 10000 is 0 before the speed is
        // chosen.
        TrasformaScore(g.Punteggio);
        CalcolaVelocitaNemico();
        break;
    default:
        break;
    }
    g.FaseHit += 1;
}

void TForm1::CalcolaVelocitaNemico()
{
    // Ten bands of a hundred points within every thousand.
    int32_t n = g.Punteggio;
    while (n > 990)
        n -= 1000;
    // A score of 1250 leaves 250, so band 2 and table entry 3; 1000 leaves 0 and entry 1.
    const int32_t band = n / 100;
    timers.setInterval(T::TimerNemicoAttacca, g.Velocita[g.Gioco][1 + band]);
    timers.setInterval(T::TimerNemicoFinge, timers.interval(T::TimerNemicoAttacca));
    if (g.Punteggio % 1000 != 0)
        return;
    BloccaTimers();
    MostraTuttoNemico(false);
    g.ComandiAttivi = false;
    g.SparoPronto = false;
    g.FaseBonus = 1;
    timers.setInterval(T::TimerBonus, 750);
    timers.setEnabled(T::TimerBonus, true);
}

} // namespace chompalot
