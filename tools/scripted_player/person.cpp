#include "tools/scripted_player/person.h"

#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot::player {

namespace {

// The lane in which one of a group of per-lane segments is lit, 0 when none is.
template <typename Lit>
int32_t litLane(Lit lit)
{
    for (int32_t lane = 1; lane <= 3; ++lane)
        if (lit(lane))
            return lane;
    return 0;
}

} // namespace

int32_t litEnemyLane(const ControlTable& controls)
{
    return litLane([&controls](int32_t lane) { return controls.visible(seg::ImmNemico[lane][1]); });
}

int32_t litTongueLane(const ControlTable& controls)
{
    return litLane([&controls](int32_t lane) { return controls.visible(seg::ImmLingua[lane]); });
}

std::optional<uint16_t> Person::decide(int64_t now, const Sight& sight, bool tryingToWin)
{
    if (dice_.chance(3, 1000)) {
        readyAt_ = now + dice_.between(800, 3500); // looks away for a moment
        return std::nullopt;
    }
    if (sight.enemyLane != seenEnemy_) {
        seenEnemy_ = sight.enemyLane;
        readyAt_ = now + (restless_ ? dice_.between(60, 140) : dice_.between(120, 280)); // the time it takes to see it
        return std::nullopt;
    }
    const bool playing = tryingToWin && sight.enemyLane != 0 && sight.keysAct;
    if (playing && sight.figureLane != sight.enemyLane)
        return sight.figureLane < sight.enemyLane ? kKeyRight : kKeyLeft;
    if (playing && sight.shotReady && sight.tongueLane != sight.figureLane)
        return kKeyCtrl;
    if (!restless_)
        return std::nullopt;
    if (tryingToWin)
        return kKeyCtrl;
    return dice_.chance(1, 2) ? kKeyLeft : kKeyRight;
}

} // namespace chompalot::player
