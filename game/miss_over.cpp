/*
 * Runs the sequences after a lost tooth and after the third miss, each a phase counter stepped by
 * its own timer. TimerMiss blinks the tears through nine phases; the tenth counts the miss and
 * either resumes play or hands over to TimerOver. That timer saves a new high score, waits, and
 * later returns to mode 1.
 */
#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot {

using C = ControlId;
using T = TimerId;

void TForm1::TimerMissTimer()
{
    switch (g.FaseMiss) {
    case 1:
        hide(C::Im_Occhio2);
        show(C::Im_Occhio3);
        // The first tick comes after ProcErrore's 1 ms, so the real pace is set here.
        timers.setInterval(T::TimerMiss, 480);
        break;
    case 2:
    case 5:
    case 8:
        show(C::Im_Lacrime1);
        break;
    case 3:
    case 6:
        hide(C::Im_Lacrime1);
        show(C::Im_Lacrime2);
        break;
    case 4:
    case 7:
        hide(C::Im_Lacrime2);
        break;
    case 9:
        hide(C::Im_Lacrime1);
        show(C::Im_Lacrime2);
        timers.setInterval(T::TimerMiss, 700);
        break;
    case 10:
        g.NumMiss += 1;
        MostraMiss();
        hide(C::Im_Occhio3);
        hide(C::Im_Lacrime2);
        show(C::Im_Occhio2);
        if (g.NumMiss >= 3) {
            Suona(Sample::Over);
            g.FaseOver = 1;
            timers.setInterval(T::TimerOver, 2500);
            timers.setEnabled(T::TimerOver, true);
        } else {
            GeneraNemico();
            restoreTeeth();
            ProgrammaLingua();
            g.ComandiAttivi = true;
            g.SparoPronto = true;
        }
        timers.setEnabled(T::TimerMiss, false);
        break;
    default:
        break;
    }
    // Phase 10 is left out, since the new enemy or Sample::Over sounds there instead.
    if (g.FaseMiss < 10)
        Suona(Sample::Miss);
    g.FaseMiss += 1;
}

void TForm1::TimerOverTimer()
{
    switch (g.FaseOver) {
    case 1:
        // Only a strictly higher score is a new high score. Another copy of
        // the program may have stored a higher one since ours was read: the
        // store keeps that one, while this run shows its own.
        if (g.Gioco == 1 && g.Punteggio > g.RecordA) {
            g.RecordA = g.Punteggio;
            writeIntegerIfHigher(store_, "HiScoreA", g.RecordA);
        }
        if (g.Gioco == 2 && g.Punteggio > g.RecordB) {
            g.RecordB = g.Punteggio;
            writeIntegerIfHigher(store_, "HiScoreB", g.RecordB);
        }
        // With InGioco false a game button can start a new game during the 30 seconds; it switches
        // TimerOver off, so phase 2 does not interrupt that game.
        g.InGioco = false;
        g.Modo = 5;
        g.FaseOver = 2;
        timers.setInterval(T::TimerOver, 30000);
        break;
    case 2:
        g.Modo = 1;
        AttivaModo();
        timers.setEnabled(T::TimerOver, false);
        break;
    default:
        break;
    }
}

} // namespace chompalot
