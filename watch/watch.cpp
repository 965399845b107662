/*
 * Runs the watch side of the device, whose display mode is the number in `g.Modo`. The start-up
 * timer moves it from 0 to 1, and each left press of the time button outside a game moves it on
 * through 1 to 5 and round again. Both then call AttivaModo to set up the display, while the clock
 * timer repaints the time of day.
 */
#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot {

using namespace seg;
using C = ControlId;

// Each mode from 2 to 5 hides only what the mode before it showed, so they rely on being entered
// in order. Mode 1 sets every indicator itself, since it follows start-up as well as mode 5.
void TForm1::AttivaModo()
{
    const auto glyph = [this](int position, int32_t digit) { controls.setPicture(PosCifra[position], ImmCifra[digit]); };
    const auto blank = [this](int position) { controls.setPicture(PosCifra[position], std::nullopt); };

    switch (g.Modo) {
    case 1:
        PulisciSchermo();
        hide(C::Im_GameA);
        hide(C::Im_GameB);
        show(C::Im_Time1);
        hide(C::Im_Time2);
        hide(C::Im_Alarm);
        hide(C::Im_Date);
        hide(C::Im_Chrono);
        hide(C::Im_TimeAM);
        hide(C::Im_TimePM);
        hide(C::Im_Nota);
        hide(C::Im_Campana);
        show(C::Im_TimePP);
        blank(5);
        // The first tick comes at once and brings the digits and AM or PM.
        timers.setInterval(TimerId::TimerOrologio, 1);
        timers.setEnabled(TimerId::TimerOrologio, true);
        break;
    // The clock timer is left running, so the time keeps advancing in this mode.
    case 2:
        hide(C::Im_Time1);
        show(C::Im_Time2);
        break;
    case 3:
        hide(C::Im_Time2);
        show(C::Im_Alarm);
        hide(C::Im_TimePM);
        show(C::Im_TimeAM);
        // Without this the next tick would paint the current time over the fixed 12:00 set below.
        timers.setEnabled(TimerId::TimerOrologio, false);
        glyph(1, 1);
        glyph(2, 2);
        glyph(3, 0);
        glyph(4, 0);
        break;
    case 4: {
        hide(C::Im_Alarm);
        hide(C::Im_TimeAM);
        show(C::Im_Date);
        // Read once on entry; the date is not repainted while the mode lasts. The month goes to
        // positions 1 and 2 and the day to 3 and 4, so 5 December shows 1, 2, blank, 5.
        const LocalTime now = host_.localTime();
        if (now.month < 10) {
            blank(1);
            glyph(2, now.month);
        } else {
            glyph(1, 1);
            glyph(2, now.month - 10);
        }
        if (now.day < 10) {
            blank(3);
            glyph(4, now.day);
        } else {
            glyph(3, now.day / 10);
            glyph(4, now.day % 10);
        }
        break;
    }
    case 5:
        hide(C::Im_Date);
        show(C::Im_Chrono);
        for (int position = 1; position <= 4; ++position)
            glyph(position, 0);
        // Position 5 is filled only in this mode; mode 1 blanks it again.
        controls.setPicture(PosCifra[5], ImmCifra[10]);
        break;
    default:
        break;
    }
}

void TForm1::TimerOrologioTimer()
{
    // Mode 1 sets an interval of 1 to get an immediate first tick; this puts the timer back to its
    // regular pace.
    timers.setInterval(TimerId::TimerOrologio, 1000);
    const LocalTime now = host_.localTime();
    int32_t h = now.hour;
    const int32_t m = now.minute;
    // The 24-hour hour decides the half of the day, before it becomes 12-hour
    // form: 12:00 to 12:59 is afternoon, shown as 12 with PM.
    if (h >= 12) {
        show(C::Im_TimePM);
        hide(C::Im_TimeAM);
    } else {
        show(C::Im_TimeAM);
        hide(C::Im_TimePM);
    }
    // Midnight becomes 12 and 13 to 23 become 1 to 11, so 0:05 shows as 12:05 with AM and 13:05 as
    // 1:05 with PM.
    if (h == 0)
        h = 12;
    if (h > 12)
        h -= 12;
    if (h < 10) {
        controls.setPicture(PosCifra[1], std::nullopt);
        controls.setPicture(PosCifra[2], ImmCifra[h]);
    } else {
        controls.setPicture(PosCifra[1], ImmCifra[1]);
        controls.setPicture(PosCifra[2], ImmCifra[h - 10]);
    }
    controls.setPicture(PosCifra[3], ImmCifra[m / 10]);
    controls.setPicture(PosCifra[4], ImmCifra[m % 10]);
}

void TForm1::Puls_TimeMouseDown(MouseButton button)
{
    if (button != MouseButton::Left)
        return;
    // Comes before the game check, so the button reacts to a press during a game too, though the
    // mode stays as it is.
    hide(C::Puls_Time);
    if (g.InGioco)
        return;
    timers.setEnabled(TimerId::TimerOver, false);
    g.Modo += 1;
    if (g.Modo == 6)
        g.Modo = 1;
    AttivaModo();
}

void TForm1::Puls_TimeMouseUp(MouseButton button)
{
    if (button == MouseButton::Left)
        show(C::Puls_Time);
}

// Acts once and then turns its timer off. If a press of the time button has already moved the mode
// on from 0, the display is left alone.
void TForm1::TimerStartUpTimer()
{
    if (g.Modo == 0) {
        g.Modo = 1;
        AttivaModo();
    }
    timers.setEnabled(TimerId::TimerStartUp, false);
}

} // namespace chompalot
