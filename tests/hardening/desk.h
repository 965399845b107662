#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/program.h"

namespace chompalot::testing {

// The program's outside world minus the windows: a virtual clock and a host
// that answers every message box at once and keeps its text. The sound engine
// and the settings store are the caller's, real ones included.
class Desk final : public Clock, public Host {
public:
    int64_t nowMs() const override { return now_; }
    // Noon: the watch shows a plain time and Randomize a fixed seed.
    uint32_t utcMillisecondsOfDay() override { return static_cast<uint32_t>((43'200'000 + now_) % 86'400'000); }
    LocalTime localTime() override { return {}; }
    int screenWidth() override { return 1024; }
    void beep() override {}
    void messageBox(BoxIcon icon, const std::string&, const std::string& text) override
    {
        (icon == BoxIcon::Error ? errorBoxes : plainBoxes).push_back(text);
    }
    void openDocument(const std::string&) override {}
    void openLink(Link) override {}
    void showAbout() override {}
    void bringLauncherForward() override {}
    void endProgram() override { ended = true; }

    std::vector<std::string> errorBoxes;
    std::vector<std::string> plainBoxes;
    bool ended = false;

    // Runs every timer tick due up to `until` and moves the clock there.
    void runUntil(Program& program, int64_t until)
    {
        program.runDueTicks(until, [this](int64_t at) { now_ = at; }, [](TimerId) {});
        now_ = until;
    }

private:
    int64_t now_ = 0;
};

// A player that watches the screen as a person would, without hurry: it
// walks the figure into the enemy's lane and fires, until the game has
// `untilScore` points; then it lets the enemy bite until the game is over.
// It gives up after `limitMs` of virtual time. Returns the game's score.
inline int32_t playOneGame(Program& program, Desk& desk, int32_t untilScore, int64_t limitMs)
{
    TForm1& form = program.form1;
    const int64_t start = desk.nowMs();
    form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    if (!form.g.InGioco) {
        // The first press at the power-on display only brings the watch.
        desk.runUntil(program, desk.nowMs() + 200);
        form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
        form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    }
    int32_t score = 0;
    while (form.g.InGioco && desk.nowMs() - start < limitMs) {
        desk.runUntil(program, desk.nowMs() + 60);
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
        desk.runUntil(program, desk.nowMs() + 30);
        form.FormKeyUp(key);
    }
    return score;
}

} // namespace chompalot::testing
