#include "tests/hardening/random_player.h"

#include <algorithm>
#include <array>
#include <string_view>
#include "tools/dice.h"

namespace chompalot::testing {

namespace {

struct Target {
    std::string_view name;
    int width;
    int height;
};

constexpr std::array<Target, 4> kDragFrom = {{
    {"Im_Base", 311, 578}, {"Im_BaseTop", 121, 145}, {"Puls_Fire", 38, 26}, {"Puls_Set", 38, 18}}};
constexpr std::array<std::string_view, 5> kMenuBesidesExit = {
    "PM_1About", "PM_3Readme", "PM_4Whatsnew", "PM_6Instruct", "PM_8Hiscore"};
constexpr std::array<std::string_view, 3> kButtons = {"left", "right", "middle"};

class Writer {
public:
    Writer(uint64_t seed, int64_t durationMs) : dice_(seed), end_(durationMs) {}

    std::string script()
    {
        text_ = "clock 2026-" + twoDigits(dice_.between(1, 12)) + "-" + twoDigits(dice_.between(1, 28)) + "T" +
                twoDigits(dice_.between(0, 23)) + ":" + twoDigits(dice_.between(0, 59)) + ":00.000Z\n";
        text_ += "local " + std::to_string(dice_.between(-720, 720)) + "\n";
        // Sound on in most runs, so that every sample is played and its calls recorded.
        at(0, "pick " + std::to_string(dice_.chance(80, 100) ? dice_.between(0, 1) : 2));
        at(0, "play");
        while (now_ < end_)
            act();
        text_ += "end " + std::to_string(end_) + "\n";
        return std::move(text_);
    }

private:
    static std::string twoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

    void at(int64_t t, std::string_view what)
    {
        now_ = std::max(now_, std::min(t, end_));
        text_ += "at " + std::to_string(now_) + " " + std::string(what) + "\n";
    }
    void wait(int64_t lo, int64_t hi) { now_ = std::min(end_, now_ + dice_.between(lo, hi)); }

    void act()
    {
        // Mostly short pauses of a player at work, sometimes a long look away.
        const int idle = static_cast<int>(dice_.between(1, 1000));
        if (idle <= 3)
            wait(30'000, 120'000);
        else if (idle <= 40)
            wait(1'000, 8'000);
        else
            wait(20, 600);
        const int64_t roll = dice_.between(1, 100);
        if (roll <= 70)
            key();
        else if (roll <= 80)
            press(dice_.chance(50, 100) ? "Puls_GameA" : "Puls_GameB", 33, 14);
        else if (roll <= 86)
            press("Puls_Time", 32, 14);
        else if (roll <= 92)
            drag();
        else if (roll <= 97)
            rightClick();
        else
            stray();
    }

    void key()
    {
        static constexpr std::array<int, 6> codes = {17, 17, 17, 37, 39, 16};
        const int code = dice_.pick(codes);
        at(now_, "key down " + std::to_string(code));
        int64_t held = dice_.chance(90, 100) ? dice_.between(40, 250) : dice_.between(250, 1500);
        // Another key pressed before this one is let go.
        if (dice_.chance(15, 100)) {
            const int other = dice_.pick(codes);
            wait(10, std::max<int64_t>(10, held / 2));
            at(now_, "key down " + std::to_string(other));
            wait(20, 120);
            at(now_, "key up " + std::to_string(other));
            held /= 2;
        }
        // The keyboard repeats a key held for half a second, thirty times a second.
        if (held > 500) {
            wait(500, 500);
            for (int64_t t = 500; t < held; t += 33) {
                at(now_, "key down " + std::to_string(code));
                wait(33, 33);
            }
        } else {
            wait(held, held);
        }
        at(now_, "key up " + std::to_string(code));
    }

    std::string position(int width, int height)
    {
        return std::to_string(dice_.between(0, width - 1)) + " " + std::to_string(dice_.between(0, height - 1));
    }

    void press(std::string_view control, int width, int height)
    {
        const std::string_view button = dice_.chance(90, 100) ? "left" : dice_.pick(kButtons);
        const std::string where = position(width, height);
        at(now_, "mouse down " + std::string(control) + " " + std::string(button) + " " + where);
        wait(60, 300);
        at(now_, "mouse up " + std::string(control) + " " + std::string(button) + " " + where);
    }

    void drag()
    {
        const Target& from = dice_.pick(kDragFrom);
        int64_t x = dice_.between(0, from.width - 1);
        int64_t y = dice_.between(0, from.height - 1);
        const std::string control(from.name);
        at(now_, "mouse down " + control + " left " + std::to_string(x) + " " + std::to_string(y));
        const int64_t moves = dice_.between(1, 40);
        for (int64_t i = 0; i < moves; ++i) {
            wait(8, 40);
            // Dragging moves the window with the mouse, so the mouse stays near its grip.
            x += dice_.between(-30, 30);
            y += dice_.between(-30, 30);
            at(now_, "mouse move " + control + " " + (dice_.chance(95, 100) ? "left" : "left+right") + " " +
                         std::to_string(x) + " " + std::to_string(y));
        }
        wait(8, 100);
        at(now_, "mouse up " + control + " left " + std::to_string(x) + " " + std::to_string(y));
    }

    void rightClick()
    {
        const Target& on = dice_.pick(kDragFrom);
        const std::string where = position(on.width, on.height);
        at(now_, "mouse down " + std::string(on.name) + " right " + where);
        wait(50, 200);
        at(now_, "mouse up " + std::string(on.name) + " right " + where);
        // The menu is open now: most of the time a command is chosen from it.
        if (dice_.chance(70, 100)) {
            wait(300, 2'000);
            at(now_, "menu " + std::string(dice_.pick(kMenuBesidesExit)));
        }
    }

    // What a restless hand does besides: moves without a button, presses
    // outside the buttons, clicks in the hidden launcher, a look at the state.
    void stray()
    {
        switch (dice_.between(0, 4)) {
        case 0: at(now_, "mouse move Im_Base none " + position(311, 578)); break;
        case 1: press("Im_Base", 311, 578); break;
        case 2: at(now_, "pick " + std::to_string(dice_.between(0, 2))); break;
        case 3: at(now_, dice_.chance(50, 100) ? "play" : "link La_Http"); break;
        default: at(now_, "dump"); break;
        }
    }

    Dice dice_;
    int64_t end_;
    int64_t now_ = 0;
    std::string text_;
};

} // namespace

std::string randomPlayScript(uint64_t seed, int64_t durationMs)
{
    return Writer(seed, durationMs).script();
}

} // namespace chompalot::testing
