#include "device/device_window.h"

namespace chompalot {

using T = TimerId;

void TForm1::GeneraNemico()
{
    Randomize();
    g.PosNemico = Random(3) + 1;
    MostraNemico(1);
    Suona(Sample::Enemy);
    // Three chances in five of a feint, two of an attack.
    const int32_t d = Random(5);
    g.FaseNemico = 1;
    timers.setEnabled(d >= 2 ? T::TimerNemicoFinge : T::TimerNemicoAttacca, true);
}

void TForm1::TimerNemicoFingeTimer()
{
    const int32_t p = g.FaseNemico;
    g.FaseNemico += 1;
    if (p >= 1 && p <= 5) {
        MostraNemico(p % 2 == 1 ? 2 : 1);
        Suona(Sample::Enemy);
    } else if (p == 6) {
        timers.setEnabled(T::TimerNemicoFinge, false);
        GeneraNemico();
    }
}

void TForm1::TimerNemicoAttaccaTimer()
{
    const int32_t p = g.FaseNemico;
    g.FaseNemico += 1;
    if (p >= 1 && p <= 8) {
        MostraNemico(p % 2 == 1 ? 2 : 1);
        Suona(Sample::Enemy);
    } else if (p == 9) {
        MostraNemico(2);
        g.Denti[g.PosNemico] -= 1;
        MostraDente(g.PosNemico);
        Suona(Sample::Enemy);
    } else if (p == 10) {
        // Only the bite that takes the last piece costs a miss; a tooth already
        // below zero (eaten, then saved by a hit before its check) lets it pass.
        if (g.Denti[g.PosNemico] == 0) {
            ProcErrore();
            return;
        }
        // An attack that survives its check always goes on as a feint.
        Randomize();
        g.PosNemico = Random(3) + 1;
        MostraNemico(1);
        Suona(Sample::Enemy);
        g.FaseNemico = 1;
        timers.setEnabled(T::TimerNemicoFinge, true);
        timers.setEnabled(T::TimerNemicoAttacca, false);
    }
}

void TForm1::ProcErrore()
{
    BloccaTimers();
    g.ComandiAttivi = false;
    g.SparoPronto = false;
    MostraTuttoSparo(false);
    g.FaseMiss = 1;
    timers.setInterval(T::TimerMiss, 1);
    timers.setEnabled(T::TimerMiss, true);
}

} // namespace chompalot
