#include "device/device_window.h"

namespace chompalot {

using C = ControlId;
using T = TimerId;

void TForm1::TimerBonusTimer()
{
    const int32_t phase = g.FaseBonus;
    if (phase >= 1 && phase <= 9) {
        // Odd phases: the shot sound and the crying eye; even: the enemy sound
        // and the pupil. The tongue sweeps lanes 1, 2, 3 three times.
        const bool odd = phase % 2 == 1;
        Suona(odd ? Sample::Shoot : Sample::Enemy);
        g.PosLingua = (phase - 1) % 3 + 1;
        MostraLingua();
        controls.setVisible(C::Im_Occhio2, !odd);
        controls.setVisible(C::Im_Occhio3, odd);
        if (phase == 1)
            timers.setInterval(T::TimerBonus, 500);
    } else if (phase == 10) {
        show(C::Im_Occhio2);
        hide(C::Im_Occhio3);
        restoreTeeth();
        ProgrammaLingua();
        GeneraNemico();
        g.ComandiAttivi = true;
        g.SparoPronto = true;
        timers.setEnabled(T::TimerBonus, false);
    }
    g.FaseBonus += 1;
}

} // namespace chompalot
