#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "device/controls.h"
#include "tools/dice.h"

namespace chompalot::player {

// What the person playing takes in of a game: the lanes in which the enemy,
// the tongue and the figure are (0: none), whether the keys act and whether
// a shot may go.
struct Sight {
    int32_t enemyLane = 0;
    int32_t tongueLane = 0;
    int32_t figureLane = 0;
    bool keysAct = false;
    bool shotReady = false;
};

// The lit enemy and tongue of a control table, as anyone sees them.
int32_t litEnemyLane(const ControlTable& controls);
int32_t litTongueLane(const ControlTable& controls);

// A person playing the device: follows the enemy from lane to lane, fires
// when a shot is ready and the tongue is out of the way, needs a moment to
// take in a new sight and now and then looks away. A restless person reacts
// faster and presses a key whenever there is nothing better to do. Every
// delay and choice comes from one set of dice, so that a seed gives the same
// play on every machine. The scripted player plays the headless device with
// it; a benchmark plays the real program on an X display.
class Person {
public:
    Person(uint64_t seed, bool restless) : dice_(seed), restless_(restless) {}

    // Whether the person is ready to act at `now`.
    bool ready(int64_t now) const { return now >= readyAt_; }
    // The key the person presses at `now` on seeing `sight`, if any: none while
    // looking away or taking in a new enemy. Once no longer trying to win, a
    // calm person presses nothing and a restless one the arrows.
    std::optional<uint16_t> decide(int64_t now, const Sight& sight, bool tryingToWin);
    // Lets go of a key at `now`; the hand rests a moment before the next one.
    void letGo(int64_t now) { readyAt_ = now + (restless_ ? dice_.between(30, 90) : dice_.between(60, 160)); }

    // The time until the next look at the screen.
    int64_t nextLook() { return dice_.between(25, 60); }
    // How long a key is held down.
    int64_t keyHold() { return restless_ ? dice_.between(30, 70) : dice_.between(45, 110); }
    // How long a game button is held down.
    int64_t buttonHold() { return dice_.between(70, 140); }
    // The pause between one game's end and the next one's start.
    int64_t pauseBeforeNextGame() { return dice_.between(1500, 3000); }

    // The restless person's hand on the mouse: the pause before it moves
    // again, whether it starts a small drag, and where over the device it goes.
    int64_t mousePause() { return dice_.between(150, 400); }
    bool startsDrag() { return dice_.chance(1, 20); }
    std::pair<int32_t, int32_t> pointerOverDevice()
    {
        const auto x = static_cast<int32_t>(dice_.between(20, 290));
        const auto y = static_cast<int32_t>(dice_.between(20, 550));
        return {x, y};
    }

private:
    Dice dice_;
    bool restless_;
    int64_t readyAt_ = 0;
    int32_t seenEnemy_ = 0;
};

} // namespace chompalot::player
