/*
 * Starts a game from the two game buttons and turns key presses into moves and shots during play.
 * A button press passes through gamePress to AvviaGioco, which resets the display and starts
 * TimerAvvioGioco; its two ticks enable the controls and bring the first enemy. Key presses act
 * only while ComandiAttivi is set, and a shot needs SparoPronto as well. The helpers that stop the
 * timers and restore the teeth also serve the miss, hit and bonus sequences.
 */
#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot {

using namespace seg;
using C = ControlId;
using T = TimerId;

void TForm1::gamePress(ControlId button, int32_t game)
{
    // Hidden means pressed; the mouse-up handler shows the button again, even when the press
    // starts nothing.
    hide(button);
    if (g.Modo == 0) {
        // The first press at the power-on display only brings the watch.
        g.Modo = 1;
        AttivaModo();
    } else if (!g.InGioco) {
        timers.setEnabled(T::TimerOver, false);
        // Set before AvviaGioco, which picks the record, label and speeds by it.
        g.Gioco = game;
        AvviaGioco();
    }
}

void TForm1::Puls_GameAMouseDown(MouseButton button)
{
    if (button == MouseButton::Left)
        gamePress(C::Puls_GameA, 1);
}

void TForm1::Puls_GameAMouseUp(MouseButton button)
{
    if (button == MouseButton::Left)
        show(C::Puls_GameA);
}

void TForm1::Puls_GameBMouseDown(MouseButton button)
{
    if (button == MouseButton::Left)
        gamePress(C::Puls_GameB, 2);
}

void TForm1::Puls_GameBMouseUp(MouseButton button)
{
    if (button == MouseButton::Left)
        show(C::Puls_GameB);
}

void TForm1::AvviaGioco()
{
    timers.setEnabled(T::TimerOrologio, false);
    if (g.Gioco == 1) {
        // The record stays on display until the first start tick shows the new score of 0.
        TrasformaScore(g.RecordA);
        show(C::Im_GameA);
        hide(C::Im_GameB);
    } else {
        TrasformaScore(g.RecordB);
        hide(C::Im_GameA);
        show(C::Im_GameB);
    }
    for (C label : {C::Im_Time1, C::Im_Time2, C::Im_Alarm, C::Im_Date, C::Im_Chrono, C::Im_TimeAM, C::Im_TimePM})
        hide(label);
    show(C::Im_Nota);
    hide(C::Im_Campana);
    hide(C::Im_TimePP);
    controls.setPicture(PosCifra[5], std::nullopt);
    MostraTuttoNemico(false);
    show(ImmOcchio[1]);
    show(ImmOcchio[2]);
    restoreTeeth();
    timers.setInterval(T::TimerSparo, g.Velocita[g.Gioco][0]);
    // The game opens one band faster than its first hit will leave it.
    timers.setInterval(T::TimerNemicoAttacca, g.Velocita[g.Gioco][2]);
    timers.setInterval(T::TimerNemicoFinge, timers.interval(T::TimerNemicoAttacca));
    g.NumMiss = 0;
    MostraMiss();
    g.PosLingua = 2;
    MostraLingua();
    g.PosOmino = 2;
    MostraOmino();
    g.InGioco = true;
    Suona(Sample::Start);
    g.FaseAvvio = 1;
    timers.setInterval(T::TimerAvvioGioco, 3000);
    timers.setEnabled(T::TimerAvvioGioco, true);
}

// Stops the game's timers but not TimerOrologio. It also stops the timers of the sequences that
// follow, so callers enable TimerHit, TimerMiss or TimerBonus only after this call.
void TForm1::BloccaTimers()
{
    for (T id : {T::TimerAvvioGioco, T::TimerLingua, T::TimerSparo, T::TimerNemicoAttacca, T::TimerNemicoFinge,
                 T::TimerHit, T::TimerMiss, T::TimerOver, T::TimerBonus})
        timers.setEnabled(id, false);
}

void TForm1::restoreTeeth()
{
    for (int lane = 1; lane <= 3; ++lane) {
        g.Denti[lane] = 3;
        MostraDente(lane);
    }
}

void TForm1::TimerAvvioGiocoTimer()
{
    switch (g.FaseAvvio) {
    case 1:
        g.Punteggio = 0;
        TrasformaScore(g.Punteggio);
        g.ComandiAttivi = true;
        g.SparoPronto = true;
        ProgrammaLingua();
        timers.setInterval(T::TimerAvvioGioco, 400);
        break;
    case 2:
        // The first enemy waits for this second tick, 400 ms after the controls become active.
        GeneraNemico();
        timers.setEnabled(T::TimerAvvioGioco, false);
        break;
    default:
        break;
    }
    g.FaseAvvio += 1;
}

void TForm1::FormKeyDown(uint16_t key)
{
    // The pressed look shows whatever the game is doing; the action needs
    // active controls and a free latch, which one accepted press sets.
    const auto accept = [this] {
        if (!g.ComandiAttivi || g.TastoPremuto)
            return false;
        g.TastoPremuto = true;
        return true;
    };
    switch (key) {
    case kKeyCtrl:
        hide(C::Puls_Fire);
        // accept() comes first, so a press takes the latch even when no shot is ready. Further
        // key-down calls then do nothing until a key is released.
        if (accept() && g.SparoPronto) {
            g.SparoPronto = false;
            Suona(Sample::Shoot);
            show(ImmSparo[g.PosOmino][1]);
            g.CorsiaSparo = g.PosOmino;
            g.FaseSparo = 1;
            timers.setEnabled(T::TimerSparo, true);
        }
        break;
    case kKeyLeft:
        hide(C::Puls_Left);
        if (accept() && g.PosOmino > 1) {
            g.PosOmino -= 1;
            MostraOmino();
        }
        break;
    case kKeyRight:
        hide(C::Puls_Right);
        if (accept() && g.PosOmino < 3) {
            g.PosOmino += 1;
            MostraOmino();
        }
        break;
    default:
        break;
    }
}

void TForm1::FormKeyUp(uint16_t key)
{
    switch (key) {
    case kKeyCtrl: show(C::Puls_Fire); break;
    case kKeyLeft: show(C::Puls_Left); break;
    case kKeyRight: show(C::Puls_Right); break;
    default: break;
    }
    // One latch serves all keys, so releasing any key lets the next press act.
    g.TastoPremuto = false;
}

} // namespace chompalot
