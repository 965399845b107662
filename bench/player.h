#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "device/controls.h"
#include "device/device_window.h"

namespace chompalot::bench {

// What a person sees on the device's screen.
struct ScreenView {
    int enemyLane = 0;  // 0: no enemy shown
    int figureLane = 0; // 0: no figure shown
    bool shotFlying = false;
    // The note mark is lit during a game; three miss marks say it is over.
    bool inGame = false;
};

// The screen as the control table has it.
inline ScreenView viewOf(const ControlTable& controls)
{
    static constexpr ControlId enemy[3][3] = {
        {ControlId::Im_Nemico1A, ControlId::Im_Nemico1B, ControlId::Im_Nemico1C},
        {ControlId::Im_Nemico2A, ControlId::Im_Nemico2B, ControlId::Im_Nemico2C},
        {ControlId::Im_Nemico3A, ControlId::Im_Nemico3B, ControlId::Im_Nemico3C},
    };
    static constexpr ControlId figure[3] = {ControlId::Im_Omino1, ControlId::Im_Omino2, ControlId::Im_Omino3};
    ScreenView view;
    for (int lane = 0; lane < 3; ++lane) {
        for (ControlId id : enemy[lane])
            if (controls.visible(id))
                view.enemyLane = lane + 1;
        if (controls.visible(figure[lane]))
            view.figureLane = lane + 1;
    }
    for (int i = index(ControlId::Im_Sparo1A); i <= index(ControlId::Im_Sparo3D); ++i)
        view.shotFlying = view.shotFlying || controls.visible(controlAt(i));
    const bool threeMisses = controls.visible(ControlId::Im_Miss1) && controls.visible(ControlId::Im_Miss2)
                          && controls.visible(ControlId::Im_Miss3);
    view.inGame = controls.visible(ControlId::Im_Nota) && !threeMisses;
    return view;
}

// A player who plays Game B like a person: reacts to what the screen shows
// after a human delay, walks the figure to the enemy's lane one key press at a
// time, fires when it stands there, holds each key for a moment and lets go
// before the next one, and starts a new game a while after the last one ended.
class Player {
public:
    enum class Action { Wait, PressGameB, ReleaseGameB, KeyDown, KeyUp };
    struct Step {
        Action action = Action::Wait;
        uint16_t key = 0;
    };

    explicit Player(uint32_t seed) : random_(seed) {}

    // What to do at `now`, having seen `view`; nextLookAt() then says when
    // the player looks again.
    Step decide(int64_t now, const ScreenView& view)
    {
        if (held_) {
            if (now < releaseAt_)
                return wait(releaseAt_);
            const Step step = heldButton_ ? Step{Action::ReleaseGameB, 0} : Step{Action::KeyUp, heldKey_};
            held_ = false;
            return after(step, now + between(60, 140));
        }
        if (now < readyAt_)
            return wait(readyAt_);

        if (!view.inGame) {
            reactingTo_.reset();
            if (!outOfGameSince_)
                outOfGameSince_ = now;
            if (now - *outOfGameSince_ < restartPause_)
                return wait(now + 100);
            outOfGameSince_.reset();
            restartPause_ = between(2500, 5000);
            hold(true, 0, now);
            return after(Step{Action::PressGameB, 0}, releaseAt_);
        }
        outOfGameSince_.reset();

        if (view.enemyLane == 0 || view.figureLane == 0) {
            reactingTo_.reset();
            return wait(now + 20);
        }
        // A new sight takes a reaction time before the hand moves.
        if (reactingTo_ != view.enemyLane) {
            reactingTo_ = view.enemyLane;
            return wait(now + between(140, 320));
        }
        uint16_t key = 0;
        if (view.figureLane < view.enemyLane)
            key = kKeyRight;
        else if (view.figureLane > view.enemyLane)
            key = kKeyLeft;
        else if (!view.shotFlying)
            key = kKeyCtrl;
        if (key == 0)
            return wait(now + 20);
        hold(false, key, now);
        return after(Step{Action::KeyDown, key}, releaseAt_);
    }

    int64_t nextLookAt() const { return nextLookAt_; }

private:
    int64_t between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void hold(bool button, uint16_t key, int64_t now)
    {
        held_ = true;
        heldButton_ = button;
        heldKey_ = key;
        releaseAt_ = now + between(50, 110);
    }

    Step wait(int64_t until)
    {
        nextLookAt_ = until;
        return {};
    }

    Step after(Step step, int64_t next)
    {
        readyAt_ = next;
        nextLookAt_ = next;
        return step;
    }

    std::mt19937 random_;
    bool held_ = false;
    bool heldButton_ = false;
    uint16_t heldKey_ = 0;
    int64_t releaseAt_ = 0;
    int64_t readyAt_ = 0;
    int64_t nextLookAt_ = 0;
    std::optional<int> reactingTo_;
    std::optional<int64_t> outOfGameSince_;
    int64_t restartPause_ = 1000;
};

} // namespace chompalot::bench
