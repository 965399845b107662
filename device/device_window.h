// The device window at the floor of the logic: TForm1, which qt/device_widget.h
// shows on the screen.
#pragma once

#include <cstdint>

#include "device/clock.h"
#include "device/controls.h"
#include "device/host.h"
#include "device/random.h"
#include "device/settings_store.h"
#include "device/sound.h"
#include "device/state.h"
#include "device/timers.h"

namespace chompalot {

// The window that the device window's first activation brings in front of
// it: the launcher. The device window knows nothing more of it.
class SplashWindow {
public:
    virtual ~SplashWindow() = default;
    virtual void Show() = 0;
};

enum class MouseButton : uint8_t { Left, Right, Middle };
// Buttons held during a move, as a set of bits.
enum HeldButton : uint8_t { HeldLeft = 1, HeldRight = 2, HeldMiddle = 4 };

inline constexpr uint16_t kKeyCtrl = 17;
inline constexpr uint16_t kKeyEscape = 27;
inline constexpr uint16_t kKeyLeft = 37;
inline constexpr uint16_t kKeyRight = 39;

// The device window: its controls, its timers and every handler of the game,
// the display and the watch. The frontends feed it events and show its
// control table and place.
class TForm1 {
public:
    static constexpr int Width = 311;
    static constexpr int Height = 578;

    TForm1(const Clock& clock, Host& host, SoundSystem& sound, SettingsStore& store);
    void setSplashForm(SplashWindow* splash) { splash_ = splash; }

    // Window events.
    void FormCreate();
    void FormActivate();
    void FormClose();
    // Closes the window, which ends the program.
    void Close();

    // What the launcher does to the device window: PLAY brings it to the top
    // of the screen, centred, and starts the start-up timer; Reset Hiscores
    // forgets both records.
    void comeOnScreen(int screenWidth);
    void resetRecords();

    // Input, delivered to the control that the window system chose.
    void mouseDown(ControlId control, MouseButton button, int32_t x, int32_t y);
    void mouseUp(ControlId control, MouseButton button, int32_t x, int32_t y);
    void mouseMove(ControlId control, uint8_t held, int32_t x, int32_t y);
    void FormKeyDown(uint16_t key);
    void FormKeyUp(uint16_t key);
    // Whether a control runs any mouse handler.
    static bool hasMouseHandlers(ControlId control);

    // Runs the handler of a timer whose tick the timer set has handed out.
    void tick(TimerId id);
    // Runs, in time order, every tick due at or before `until`. Before each
    // one `beforeTick` learns its due time (a virtual clock moves to it) and
    // after it `afterTick` may show what it changed.
    template <typename Before, typename After>
    void runDueTicks(int64_t until, Before beforeTick, After afterTick)
    {
        timers.runDueTicks(
            until, [&](const TimerSet::Due& due) { beforeTick(due.at); },
            [&](TimerId id) {
                tick(id);
                afterTick(id);
            });
    }

    GameState g;
    ControlTable controls;
    TimerSet timers;
    RandomGenerator rng;
    int32_t Left = -400;
    int32_t Top = 0;
    bool PrimaAttivazione = true;
    int32_t PresaX = 0;
    int32_t PresaY = 0;

    // Game start, stop and keys.
    void Puls_GameAMouseDown(MouseButton button);
    void Puls_GameAMouseUp(MouseButton button);
    void Puls_GameBMouseDown(MouseButton button);
    void Puls_GameBMouseUp(MouseButton button);
    void AvviaGioco();
    // Everything the game timers do stops at once.
    void BloccaTimers();
    void TimerAvvioGiocoTimer();
    // Shot and tongue.
    void TimerSparoTimer();
    void TimerLinguaTimer();
    void MuoviLingua();
    void ProgrammaLingua();
    // Enemy.
    void GeneraNemico();
    void TimerNemicoFingeTimer();
    void TimerNemicoAttaccaTimer();
    void ProcErrore();
    // Hit, score and speed.
    void TimerHitTimer();
    void CalcolaVelocitaNemico();
    // Miss and game over.
    void TimerMissTimer();
    void TimerOverTimer();
    // Bonus.
    void TimerBonusTimer();

    // Display.
    void MostraMiss();
    void MostraDente(int32_t lane);
    void MostraLingua();
    void MostraOmino();
    void MostraNemico(int32_t pose);
    void MostraTuttoMiss(bool visible);
    void MostraTuttoNemico(bool visible);
    void MostraTuttoDenti(bool visible);
    void MostraTuttoLingua(bool visible);
    void MostraTuttoOcchio(bool visible);
    void MostraTuttoOmino(bool visible);
    void MostraTuttoSparo(bool visible);
    void PulisciSchermo();
    void TrasformaScore(int32_t& n);

    // Watch.
    void AttivaModo();
    void TimerOrologioTimer();
    void TimerStartUpTimer();
    void Puls_TimeMouseDown(MouseButton button);
    void Puls_TimeMouseUp(MouseButton button);

    // Dragging.
    void Im_BaseMouseDown(int32_t x, int32_t y);
    void Im_BaseMouseMove(uint8_t held, int32_t x, int32_t y);

    void Randomize();
    int32_t Random(int32_t n) { return rng.next(n); }
    void Suona(Sample sample) { sound_.Suona(sample); }

    void show(ControlId id) { controls.setVisible(id, true); }
    void hide(ControlId id) { controls.setVisible(id, false); }

private:
    void gamePress(ControlId button, int32_t game);
    void restoreTeeth();

    const Clock& clock_;
    Host& host_;
    SoundSystem& sound_;
    SettingsStore& store_;
    SplashWindow* splash_ = nullptr;
};

} // namespace chompalot
