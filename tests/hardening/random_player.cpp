/*
 * Builds a replay script as text, drawing each choice from one seeded Dice. After the header and
 * two events at time 0, act() runs again and again, each time a pause and then one gesture, until
 * the clock reaches the end. Gestures write through at(), and it and wait() both hold the clock at
 * the end time, so event times never run backwards or past it. Adding, dropping or reordering a
 * draw changes the rest of the script for a given seed.
 */
#include "tests/hardening/random_player.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "session/events.h"
#include "tools/dice.h"

namespace chompalot::testing {

namespace {

using C = ControlId;

// The size bounds the drawn positions, which run from 0 to width - 1 and 0 to height - 1.
struct Target {
    ControlId control;
    int width;
    int height;
};

constexpr std::array<Target, 4> kDragFrom = {
    {{C::Im_Base, 311, 578}, {C::Im_BaseTop, 121, 145}, {C::Puls_Fire, 38, 26}, {C::Puls_Set, 38, 18}}};
constexpr std::array<MenuItem, 5> kMenuBesidesExit = {MenuItem::PM_1About, MenuItem::PM_3Readme,
                                                      MenuItem::PM_4Whatsnew, MenuItem::PM_6Instruct,
                                                      MenuItem::PM_8Hiscore};
constexpr std::array<MouseButton, 3> kButtons = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

struct Point {
    int32_t x, y;
};

// Good for one script: script() moves the text out and leaves the clock at the end.
class Writer {
public:
    Writer(uint64_t seed, int64_t durationMs) : dice_(seed), end_(durationMs) {}

    std::string script()
    {
        // Days stop at 28 so that the date exists in each month.
        text_ = "clock 2026-" + twoDigits(dice_.between(1, 12)) + "-" + twoDigits(dice_.between(1, 28)) + "T" +
                twoDigits(dice_.between(0, 23)) + ":" + twoDigits(dice_.between(0, 59)) + ":00.000Z\n";
        text_ += "local " + std::to_string(dice_.between(-720, 720)) + "\n";
        // Sound on in most runs, so that every sample is played and its calls recorded.
        at(0, session::PickEvent{static_cast<int>(dice_.chance(80, 100) ? dice_.between(0, 1) : 2)});
        at(0, session::PlayEvent{});
        while (now_ < end_)
            act();
        text_ += "end " + std::to_string(end_) + "\n";
        return std::move(text_);
    }

private:
    static std::string twoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

    void at(int64_t t, const session::Action& action)
    {
        // With the clock at 500 and the end at 1000, a time of 300 is written as 500 and one of
        // 1200 as 1000.
        now_ = std::max(now_, std::min(t, end_));
        text_ += "at " + std::to_string(now_) + " " + session::eventText(action) + "\n";
    }
    void keyEvent(bool down, int code) { at(now_, session::KeyEvent{down, static_cast<uint16_t>(code)}); }
    void click(bool down, ControlId control, MouseButton button, Point where)
    {
        at(now_, session::MouseButtonEvent{down, control, button, where.x, where.y});
    }
    // A gesture that reaches the end still writes its remaining events, all at the end time, so a
    // press keeps its release.
    void wait(int64_t lo, int64_t hi) { now_ = std::min(end_, now_ + dice_.between(lo, hi)); }

    void act()
    {
        // Mostly short pauses of a player at work, sometimes a long look away.
        const int idle = static_cast<int>(dice_.between(1, 1000));
        // Of the 1000 values, 3 give the longest pause, 37 the middle one and 960 the short one.
        if (idle <= 3)
            wait(30'000, 120'000);
        else if (idle <= 40)
            wait(1'000, 8'000);
        else
            wait(20, 600);
        const int64_t roll = dice_.between(1, 100);
        // The shares out of 100 are 70 keys, 10 game buttons, 6 Time, 6 drags, 5 right-clicks and
        // 3 strays.
        if (roll <= 70)
            key();
        else if (roll <= 80)
            press(dice_.chance(50, 100) ? C::Puls_GameA : C::Puls_GameB, 33, 14);
        else if (roll <= 86)
            press(C::Puls_Time, 32, 14);
        else if (roll <= 92)
            drag();
        else if (roll <= 97)
            rightClick();
        else
            stray();
    }

    void key()
    {
        // 17 fills three of the six places, so an even pick gives it half the time.
        static constexpr std::array<int, 6> codes = {17, 17, 17, 37, 39, 16};
        const int code = dice_.pick(codes);
        keyEvent(true, code);
        int64_t held = dice_.chance(90, 100) ? dice_.between(40, 250) : dice_.between(250, 1500);
        // Another key pressed before this one is let go.
        if (dice_.chance(15, 100)) {
            // This may be the same key again, which then goes down twice and up twice.
            const int other = dice_.pick(codes);
            wait(10, std::max<int64_t>(10, held / 2));
            keyEvent(true, other);
            wait(20, 120);
            keyEvent(false, other);
            // Makes up roughly for the time the other key took: a hold of 1200 becomes 600 and
            // still repeats, one of 900 becomes 450 and does not.
            held /= 2;
        }
        // The keyboard repeats a key held for half a second, thirty times a second.
        if (held > 500) {
            wait(500, 500);
            // A hold of 600 repeats at 500, 533, 566 and 599, so the key is let go at 632.
            for (int64_t t = 500; t < held; t += 33) {
                keyEvent(true, code);
                wait(33, 33);
            }
        } else {
            wait(held, held);
        }
        keyEvent(false, code);
    }

    // The row is drawn before the column, which keeps the script that each
    // seed has always given.
    Point position(int width, int height)
    {
        const auto y = static_cast<int32_t>(dice_.between(0, height - 1));
        return {static_cast<int32_t>(dice_.between(0, width - 1)), y};
    }

    void press(ControlId control, int width, int height)
    {
        // The second pick can give Left again, so Left comes up somewhat more than 90 times in
        // 100.
        const MouseButton button = dice_.chance(90, 100) ? MouseButton::Left : dice_.pick(kButtons);
        const Point where = position(width, height);
        click(true, control, button, where);
        wait(60, 300);
        click(false, control, button, where);
    }

    void drag()
    {
        const Target& from = dice_.pick(kDragFrom);
        // Column before row here, the reverse of position(); calling that instead would change the
        // scripts of existing seeds.
        const auto x = static_cast<int32_t>(dice_.between(0, from.width - 1));
        Point grip{x, static_cast<int32_t>(dice_.between(0, from.height - 1))};
        click(true, from.control, MouseButton::Left, grip);
        const int64_t moves = dice_.between(1, 40);
        for (int64_t i = 0; i < moves; ++i) {
            wait(8, 40);
            // Dragging moves the window with the mouse, so the mouse stays near its grip.
            grip.x += static_cast<int32_t>(dice_.between(-30, 30));
            grip.y += static_cast<int32_t>(dice_.between(-30, 30));
            // The right button shows up as held in a few moves without a press event of its own.
            const uint8_t held = dice_.chance(95, 100) ? HeldLeft : HeldLeft | HeldRight;
            at(now_, session::MouseMoveEvent{from.control, held, grip.x, grip.y});
        }
        wait(8, 100);
        click(false, from.control, MouseButton::Left, grip);
    }

    void rightClick()
    {
        const Target& on = dice_.pick(kDragFrom);
        const Point where = position(on.width, on.height);
        click(true, on.control, MouseButton::Right, where);
        wait(50, 200);
        // The release is written before any menu command; in the remaining cases no command
        // follows.
        click(false, on.control, MouseButton::Right, where);
        // The menu is open now: most of the time a command is chosen from it.
        if (dice_.chance(70, 100)) {
            wait(300, 2'000);
            at(now_, session::MenuEvent{dice_.pick(kMenuBesidesExit)});
        }
    }

    // What a restless hand does besides: moves without a button, presses
    // outside the buttons, clicks in the hidden launcher, a look at the state.
    void stray()
    {
        // Five equal cases; the default takes the value 4.
        switch (dice_.between(0, 4)) {
        case 0: {
            const Point where = position(311, 578);
            at(now_, session::MouseMoveEvent{C::Im_Base, 0, where.x, where.y});
            break;
        }
        case 1: press(C::Im_Base, 311, 578); break;
        case 2: at(now_, session::PickEvent{static_cast<int>(dice_.between(0, 2))}); break;
        case 3:
            // Both arms are wrapped in Action because the two event types have no common type for
            // the conditional.
            at(now_, dice_.chance(50, 100) ? session::Action(session::PlayEvent{})
                                           : session::Action(session::LinkEvent{Link::Http}));
            break;
        default: at(now_, session::DumpEvent{}); break;
        }
    }

    Dice dice_;
    int64_t end_;
    // Milliseconds from the script's start; changed only by at() and wait(), which never lower it.
    int64_t now_ = 0;
    std::string text_;
};

} // namespace

std::string randomPlayScript(uint64_t seed, int64_t durationMs)
{
    // A duration of 0 still gives the header, the two opening events and the end line.
    return Writer(seed, durationMs).script();
}

} // namespace chompalot::testing
