/*
 * Receives the events of the device window and passes each on to the method that acts on it.
 * FormCreate prepares the pictures, records and flags in g; the first FormActivate opens the
 * splash, and comeOnScreen places the window and starts the startup timer. A press on the Game A,
 * Game B or Time button goes to that button's own handler, while one on any other control with
 * mouse handlers sets the anchor PresaX, PresaY that later moves drag the window by. Timer events
 * fan out through tick.
 */
#include "device/device_window.h"

#include "game/speed_table.h"
#include "lcd/segments.h"

namespace chompalot {

using C = ControlId;
using T = TimerId;

TForm1::TForm1(const Clock& clock, Host& host, SoundSystem& sound, SettingsStore& store)
    : timers(clock), clock_(clock), host_(host), sound_(sound), store_(store)
{
}

void TForm1::FormCreate()
{
    controls.setPicture(C::Im_Miss2, C::Im_Miss1);
    controls.setPicture(C::Im_Miss3, C::Im_Miss1);
    fillSpeedTable(g);
    // The power-on display: every segment lit, 8 on every digit.
    for (int position = 1; position <= 4; ++position)
        controls.setPicture(seg::PosCifra[position], C::Im_Num8);
    // The fifth digit takes its own picture of the 8, unlike the four set in the loop.
    controls.setPicture(seg::PosCifra[5], C::Im_Num8S);
    g.RecordA = readInteger(store_, "HiscoreA", g.RecordA);
    g.RecordB = readInteger(store_, "HiscoreB", g.RecordB);
    g.Modo = 0;
    g.InGioco = false;
    g.TastoPremuto = false;
    g.ComandiAttivi = false;
    g.SparoPronto = false;
}

void TForm1::FormActivate()
{
    if (!PrimaAttivazione)
        return;
    // Cleared before Show, so that an activation arriving while the splash opens returns at once.
    PrimaAttivazione = false;
    if (splash_)
        splash_->Show();
}

void TForm1::FormClose() { sound_.release(); }

void TForm1::Close()
{
    FormClose();
    host_.endProgram();
}

void TForm1::comeOnScreen(int screenWidth)
{
    Top = 0;
    // A screen narrower than the window gives a negative Left, so the window sticks out on both
    // sides.
    Left = (screenWidth - Width) / 2;
    timers.setEnabled(T::TimerStartUp, true);
}

void TForm1::resetRecords()
{
    // Changes the records in memory only; nothing is written to the store here.
    g.RecordA = 0;
    g.RecordB = 0;
}

void TForm1::Randomize() { rng.setSeed(host_.utcMillisecondsOfDay()); }

bool TForm1::hasMouseHandlers(ControlId control)
{
    switch (control) {
    case C::Im_Base:
    case C::Puls_Set:
    case C::Puls_GameA:
    case C::Puls_GameB:
    case C::Puls_Time:
    case C::Puls_Fire:
    case C::Puls_Left:
    case C::Puls_Right:
    case C::Im_BaseTop: return true;
    default: return false;
    }
}

void TForm1::mouseDown(ControlId control, MouseButton button, int32_t x, int32_t y)
{
    switch (control) {
    case C::Puls_GameA: Puls_GameAMouseDown(button); break;
    case C::Puls_GameB: Puls_GameBMouseDown(button); break;
    case C::Puls_Time: Puls_TimeMouseDown(button); break;
    default:
        // A drag can be anchored with any mouse button, but Im_BaseMouseMove acts only while the
        // left one is held.
        if (hasMouseHandlers(control))
            Im_BaseMouseDown(x, y);
        break;
    }
}

void TForm1::mouseUp(ControlId control, MouseButton button, int32_t, int32_t)
{
    switch (control) {
    case C::Puls_GameA: Puls_GameAMouseUp(button); break;
    case C::Puls_GameB: Puls_GameBMouseUp(button); break;
    case C::Puls_Time: Puls_TimeMouseUp(button); break;
    default: break;
    }
}

void TForm1::mouseMove(ControlId control, uint8_t held, int32_t x, int32_t y)
{
    switch (control) {
    case C::Puls_GameA:
    case C::Puls_GameB:
    // Presses on these buttons set no anchor, so dragging from them would measure from a stale
    // one.
    case C::Puls_Time: break;
    default:
        if (hasMouseHandlers(control))
            Im_BaseMouseMove(held, x, y);
        break;
    }
}

void TForm1::Im_BaseMouseDown(int32_t x, int32_t y)
{
    PresaX = x;
    PresaY = y;
}

namespace {
// Window arithmetic wraps like the 32-bit integers it works in, instead of overflowing.
int32_t wrappingMove(int32_t place, int32_t to, int32_t from)
{
    // Unsigned sums wrap where signed overflow would be undefined: place 2147483647 moved from 0
    // to 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(place) + static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}
} // namespace

void TForm1::Im_BaseMouseMove(uint8_t held, int32_t x, int32_t y)
{
    if (!(held & HeldLeft))
        return;
    // The top stays within -574 … -1 once dragged: the bottom rows never leave
    // the screen, and dragging never brings it back to 0. Outside that range
    // the anchor follows the mouse, so a move back takes effect at once.
    const int32_t newTop = wrappingMove(Top, y, PresaY);
    // With Top at -1 and the anchor at 50, a move to 60 would give 9, so Top stays and the anchor
    // becomes 60; moving back to 55 then gives -6 at once.
    if (newTop >= -574 && newTop <= -1)
        Top = newTop;
    else
        PresaY = y;
    // Left has no limits, so PresaX stays where the press put it.
    Left = wrappingMove(Left, x, PresaX);
}

void TForm1::tick(TimerId id)
{
    switch (id) {
    case T::TimerStartUp: TimerStartUpTimer(); break;
    case T::TimerOrologio: TimerOrologioTimer(); break;
    case T::TimerAvvioGioco: TimerAvvioGiocoTimer(); break;
    case T::TimerLingua: TimerLinguaTimer(); break;
    case T::TimerSparo: TimerSparoTimer(); break;
    case T::TimerNemicoAttacca: TimerNemicoAttaccaTimer(); break;
    case T::TimerNemicoFinge: TimerNemicoFingeTimer(); break;
    case T::TimerMiss: TimerMissTimer(); break;
    case T::TimerHit: TimerHitTimer(); break;
    case T::TimerOver: TimerOverTimer(); break;
    case T::TimerBonus: TimerBonusTimer(); break;
    }
}

} // namespace chompalot
