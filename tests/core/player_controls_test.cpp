/*
 * Checks how keys, pad buttons and stick travel become device input through ControlRouter, how
 * ControlMap assigns its keys and buttons and turns into text and back, and how a step moves the
 * launcher's sound choice. The router tests feed raw events to a router and compare each call's
 * result with a list of expected events, order included. The router remembers what is held, so
 * within a test a step often depends on the ones before it. The map tests alter a copy of the
 * defaults and compare whole maps or their text; two of them read through a settings store, one in
 * memory and one on a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/store/file_store.h"
#include "shell/control_router.h"
#include "shell/player_controls.h"
#include "shell/launcher_keys.h"
#include "testing/world.h"

namespace chompalot {

// GoogleTest finds this through the argument's namespace, so it has to stand outside the unnamed
// one below; there it would be missed and failures would not show events in words.
void PrintTo(const MappedInput& in, std::ostream* os)
{
    // The enum's value is the index, so these words must keep the order in which Kind declares its
    // values, and a fifth kind would need a fifth word.
    static const char* kinds[] = {"key down", "key up", "mouse down", "mouse up"};
    *os << kinds[static_cast<int>(in.kind)] << ' ';
    if (in.kind == MappedInput::Kind::KeyDown || in.kind == MappedInput::Kind::KeyUp)
        *os << in.key;
    else
        *os << controlInfo(in.control).name << " left " << in.x << ' ' << in.y;
}

namespace {

using Out = ControlRouter::Out;
using K = MappedInput::Kind;
using C = ControlId;

MappedInput keyDown(uint16_t code) { return {K::KeyDown, code}; }
MappedInput keyUp(uint16_t code) { return {K::KeyUp, code}; }
// Game A is 33 × 14 pixels, Game B and Time 32 × 14: their centres are at (16, 7).
MappedInput buttonDown(C control) { return {K::ButtonDown, 0, control, 16, 7}; }
// Whole-number halves give the point: 33 / 2 and 32 / 2 are both 16 and 14 / 2 is 7, so one pair
// serves all three buttons.
MappedInput buttonUp(C control) { return {K::ButtonUp, 0, control, 16, 7}; }

// Windows virtual-key numbering, in which a letter's code is its capital's ASCII value; that is
// why the tables can pass 'A' or 'T' as they are.
constexpr uint16_t kCtrl = 17, kLeft = 37, kRight = 39, kSpace = 32;

TEST(ControlRouter, EachDefaultKeyAndButtonGivesTheDevicesEvent)
{
    // A key mapped to a button action gives two events, itself and then the press on the button,
    // and its release undoes them in reverse. A pad button has no key of its own, so Start gives
    // the button press alone, and one without a role gives nothing.
    const struct {
        const char* what;
        // Each row fills just one of key and button. The loop looks at the key first and otherwise
        // dereferences the button, so a row with neither would be undefined behaviour.
        std::optional<uint16_t> key;
        std::optional<PadButton> button;
        Out press;
        Out release;
    } cases[] = {
        {"Ctrl", kCtrl, {}, {keyDown(kCtrl)}, {keyUp(kCtrl)}},
        {"Left", kLeft, {}, {keyDown(kLeft)}, {keyUp(kLeft)}},
        {"Right", kRight, {}, {keyDown(kRight)}, {keyUp(kRight)}},
        {"A", 'A', {}, {keyDown('A'), buttonDown(C::Puls_GameA)}, {buttonUp(C::Puls_GameA), keyUp('A')}},
        {"B", 'B', {}, {keyDown('B'), buttonDown(C::Puls_GameB)}, {buttonUp(C::Puls_GameB), keyUp('B')}},
        {"T", 'T', {}, {keyDown('T'), buttonDown(C::Puls_Time)}, {buttonUp(C::Puls_Time), keyUp('T')}},
        {"X, without a role", 'X', {}, {keyDown('X')}, {keyUp('X')}},
        {"Space, without a role", kSpace, {}, {keyDown(kSpace)}, {keyUp(kSpace)}},
        {"South", {}, PadButton::South, {keyDown(kCtrl)}, {keyUp(kCtrl)}},
        {"D-pad left", {}, PadButton::DPadLeft, {keyDown(kLeft)}, {keyUp(kLeft)}},
        {"D-pad right", {}, PadButton::DPadRight, {keyDown(kRight)}, {keyUp(kRight)}},
        {"Start", {}, PadButton::Start, {buttonDown(C::Puls_GameA)}, {buttonUp(C::Puls_GameA)}},
        {"Back", {}, PadButton::Back, {buttonDown(C::Puls_GameB)}, {buttonUp(C::Puls_GameB)}},
        {"North", {}, PadButton::North, {buttonDown(C::Puls_Time)}, {buttonUp(C::Puls_Time)}},
        {"East, without a role", {}, PadButton::East, {}, {}},
        {"D-pad up, without a role", {}, PadButton::DPadUp, {}, {}},
    };
    for (const auto& c : cases) {
        // A new router for each row, so that nothing held in one row can swallow or add events in
        // the next.
        ControlRouter router;
        if (c.key) {
            EXPECT_EQ(router.keyDown(*c.key), c.press) << c.what;
            EXPECT_EQ(router.keyUp(*c.key), c.release) << c.what;
        } else {
            EXPECT_EQ(router.padButton(1, *c.button, true), c.press) << c.what;
            EXPECT_EQ(router.padButton(1, *c.button, false), c.release) << c.what;
        }
        // Keys and buttons without a role must leave no trace either, so this is asked for every
        // row.
        EXPECT_FALSE(router.anyHeld()) << c.what;
    }
}

// Fire on Space, Left on J, Game A on the Left arrow: Ctrl and the Left arrow
// have lost their roles and come as keys without one.
TEST(ControlRouter, TheDevicesKeyCodesComeOnlyFromTheKeysMappedToThem)
{
    ControlMap map = ControlMap::defaults();
    map.assignKey(PlayerAction::Fire, kSpace);
    map.assignKey(PlayerAction::Left, 'J');
    // Left has moved to J by now, so the arrow is free and Game A takes it from nobody; what Game
    // A gives up is A.
    map.assignKey(PlayerAction::GameA, kLeft);
    ControlRouter router(map);

    // A device key code without its role arrives as 0, so the logic cannot take the key for Fire
    // or Left. A also loses its role here but still comes as itself, since its code is not one
    // that the device reads as a movement or Fire.
    const struct {
        const char* what;
        uint16_t key;
        Out press;
        Out release;
    } cases[] = {
        {"Space, now Fire", kSpace, {keyDown(kCtrl)}, {keyUp(kCtrl)}},
        {"Ctrl, now without a role", kCtrl, {keyDown(0)}, {keyUp(0)}},
        {"J, now Left", 'J', {keyDown(kLeft)}, {keyUp(kLeft)}},
        {"Left arrow, now Game A", kLeft, {keyDown(0), buttonDown(C::Puls_GameA)}, {buttonUp(C::Puls_GameA), keyUp(0)}},
        {"Right, still Right", kRight, {keyDown(kRight)}, {keyUp(kRight)}},
        {"A, which Game A lost", 'A', {keyDown('A')}, {keyUp('A')}},
    };
    // One router serves all rows, which works because each row releases what it pressed.
    for (const auto& c : cases) {
        EXPECT_EQ(router.keyDown(c.key), c.press) << c.what;
        EXPECT_EQ(router.keyUp(c.key), c.release) << c.what;
    }
}

TEST(ControlMap, TheMenusKeysAndKeysWithoutANameCanNeverBeMapped)
{
    // 112, 113 and 27 are F1, F2 and Esc, the menu's keys. The other three have no name, and the
    // stored text writes keys by name.
    for (uint16_t code : {uint16_t{112}, uint16_t{113}, uint16_t{27}, uint16_t{0}, uint16_t{200}, uint16_t{300}}) {
        EXPECT_FALSE(isMappableKey(code)) << code;
        ControlMap map = ControlMap::defaults();
        EXPECT_EQ(map.assignKey(PlayerAction::Fire, code), std::nullopt) << code;
        // nullopt alone does not show a refusal, because assigning a key that no other action had
        // gives it too; only the unchanged map does.
        EXPECT_EQ(map, ControlMap::defaults()) << code;
    }
    for (uint16_t code : {uint16_t{114}, uint16_t{13}, uint16_t{'Z'}, uint16_t{96}, uint16_t{188}})
        EXPECT_TRUE(isMappableKey(code)) << code;
}

TEST(ControlRouter, AHeldKeyRepeatsOnlyTheDevicesKeysAndAPadButtonNothing)
{
    ControlRouter router;
    EXPECT_EQ(router.keyDown(kLeft), Out{keyDown(kLeft)});
    // A second keyDown with no keyUp between is what a keyboard's auto-repeat sends.
    EXPECT_EQ(router.keyDown(kLeft), Out{keyDown(kLeft)});
    EXPECT_EQ(router.keyDown('A'), (Out{keyDown('A'), buttonDown(C::Puls_GameA)}));
    EXPECT_EQ(router.keyDown('A'), Out{});
    EXPECT_EQ(router.padButton(1, PadButton::South, true), Out{keyDown(kCtrl)});
    EXPECT_EQ(router.padButton(1, PadButton::South, true), Out{});
    // Repeats are not counted: A went down twice, yet one release ends both the button press and
    // the key.
    EXPECT_EQ(router.keyUp('A'), (Out{buttonUp(C::Puls_GameA), keyUp('A')}));
}

TEST(ControlRouter, AnActionHeldFromSeveralSourcesIsDownFromTheFirstPressToTheLastRelease)
{
    ControlRouter router;
    // Fire gets three holders here, Ctrl and South on two pads. Only the first press and the last
    // release give an event, whatever the order in which the others let go.
    EXPECT_EQ(router.keyDown(kCtrl), Out{keyDown(kCtrl)});
    EXPECT_EQ(router.padButton(1, PadButton::South, true), Out{});
    EXPECT_EQ(router.padButton(2, PadButton::South, true), Out{});
    EXPECT_EQ(router.keyUp(kCtrl), Out{});
    EXPECT_EQ(router.padButton(2, PadButton::South, false), Out{});
    // Ctrl itself went up two steps earlier; the code in this event stands for Fire, not for the
    // physical key.
    EXPECT_EQ(router.padButton(1, PadButton::South, false), Out{keyUp(kCtrl)});

    // The key still reaches the logic as itself while a pad holds the button.
    EXPECT_EQ(router.padButton(1, PadButton::Start, true), Out{buttonDown(C::Puls_GameA)});
    EXPECT_EQ(router.keyDown('A'), Out{keyDown('A')});
    EXPECT_EQ(router.padButton(1, PadButton::Start, false), Out{});
    // A is now Game A's last holder, so its release also ends the press that the pad began.
    EXPECT_EQ(router.keyUp('A'), (Out{buttonUp(C::Puls_GameA), keyUp('A')}));
    EXPECT_FALSE(router.anyHeld());
}

TEST(ControlRouter, TheStickPressesAtHalfItsTravelAndLetsGoBelowThirtyPercent)
{
    ControlRouter router;
    // Half of 32768 is 16384, and 30 percent is 9830.4, cut to 9830. Between the two limits the
    // result depends on what went before: -9830 keeps Left held, while -16000 after the release
    // does not press it again. The steps must therefore run in this order on one router.
    const struct {
        int32_t x;
        Out out;
    } steps[] = {
        {-16383, {}},
        {-16384, {keyDown(kLeft)}},
        {-32768, {}},
        {-9830, {}},
        {-9829, {keyUp(kLeft)}},
        {-16000, {}},
        {16384, {keyDown(kRight)}},
        {9830, {}},
        {-32768, {keyUp(kRight), keyDown(kLeft)}},
        {0, {keyUp(kLeft)}},
    };
    // The step from 9830 to -32768 crosses the centre in a single call, which must release Right
    // before it presses Left, so that the two are never down together.
    for (const auto& s : steps)
        EXPECT_EQ(router.padStick(1, s.x), s.out) << s.x;
}

TEST(ControlRouter, APadThatGoesReleasesWhatItHeldAndOnlyThat)
{
    ControlRouter router;
    router.padButton(1, PadButton::South, true);
    router.padButton(1, PadButton::Start, true);
    // 30000 is past the pressing point of 16384, so pad 1 now holds Right as well as Fire and Game
    // A.
    router.padStick(1, 30000);
    router.padButton(2, PadButton::DPadLeft, true);
    // Releases follow the order of the actions, not of the presses: the stick moved last, yet
    // Right goes up first.
    EXPECT_EQ(router.padGone(1), (Out{keyUp(kRight), keyUp(kCtrl), buttonUp(C::Puls_GameA)}));
    // A late release from the pad that has gone finds nothing held and must not give a second key
    // up.
    EXPECT_EQ(router.padButton(1, PadButton::South, false), Out{});
    EXPECT_EQ(router.padButton(2, PadButton::DPadLeft, false), Out{keyUp(kLeft)});
    EXPECT_FALSE(router.anyHeld());
}

TEST(ControlRouter, LosingTheKeyboardReleasesEverythingHeld)
{
    ControlRouter router;
    router.keyDown('T');
    router.keyDown(kRight);
    router.padButton(1, PadButton::Back, true);
    // The actions are released first, in their own order, and T as a key comes last, just as in a
    // normal release. What the pad held goes too.
    EXPECT_EQ(router.releaseAll(), (Out{keyUp(kRight), buttonUp(C::Puls_GameB), buttonUp(C::Puls_Time), keyUp('T')}));
    // The real key up may still arrive later. It passes as a plain key, but Time's button is not
    // released a second time.
    EXPECT_EQ(router.keyUp('T'), Out{keyUp('T')});
}

TEST(ControlRouter, AKeyHeldWhileTheMappingChangesReleasesWhatItPressed)
{
    ControlRouter router;
    router.keyDown(kCtrl);
    ControlMap map = ControlMap::defaults();
    map.assignKey(PlayerAction::Fire, kSpace);
    router.setMap(map);
    // The new map gives Ctrl no role, so looking it up there would yield key 0 and leave Fire
    // held. The router goes by what the key pressed when it went down.
    EXPECT_EQ(router.keyUp(kCtrl), Out{keyUp(kCtrl)});
    EXPECT_EQ(router.keyDown(kCtrl), Out{keyDown(0)});
}

// Entries stand in the order of the actions, the key before the button. Comparisons are exact, so
// the blank after each semicolon counts.
const char* const kDefaultText =
    "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=T,North";

TEST(ControlMap, TheDefaultsAreWrittenAsTheirNames)
{
    EXPECT_EQ(ControlMap::defaults().text(), kDefaultText);
    EXPECT_EQ(ControlMap::fromText(kDefaultText), ControlMap::defaults());
}

TEST(ControlMap, AKeyOrButtonTakenMovesFromTheOtherAction)
{
    ControlMap map = ControlMap::defaults();
    // The result names the action that lost the key or button. Fire takes A from Game A, then Time
    // takes South from Fire, which is left with A and no button.
    EXPECT_EQ(map.assignKey(PlayerAction::Fire, 'A'), PlayerAction::GameA);
    EXPECT_EQ(map.assignButton(PlayerAction::Time, PadButton::South), PlayerAction::Fire);
    // Fire already has A, so nobody loses it, and Fire must not be stripped of its own key.
    EXPECT_EQ(map.assignKey(PlayerAction::Fire, 'A'), std::nullopt);
    EXPECT_EQ(map.text(), "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=A,none; GameA=none,Start; GameB=B,Back; Time=T,South");
    // The text now contains "none", which has to be read back as no key or button and not replaced
    // by the default.
    EXPECT_EQ(ControlMap::fromText(map.text()), map);
}

TEST(ControlMap, AStoredTextKeepsItsGoodEntriesAndTheRestTakeTheirDefaults)
{
    const std::string defaults = kDefaultText;
    // An entry without a comma is dropped whole, as "Right=K" is; with one, key and button are
    // judged apart, so "Right=K,DPa" keeps K and takes the default button. The first claim on a
    // key or button wins, and a later claimant falls back to its default. If that is claimed too
    // it gets none: after Fire=Space,Start, the entry GameA=G,Start reads as G,none.
    const struct {
        const char* what;
        // Not a plain pointer, because the garbage row has a NUL inside; its length of 19 is
        // passed so that the "=" behind the NUL is kept.
        std::string text;
        std::string read;
    } cases[] = {
        {"empty", "", defaults},
        {"one entry", "Fire=Space,East",
         "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Space,East; GameA=A,Start; GameB=B,Back; Time=T,North"},
        {"blanks and any order", "  Time = Z , West ;GameA=Return,LeftShoulder",
         "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=Return,LeftShoulder; GameB=B,Back; Time=Z,West"},
        {"cut in a name", "Left=J,DPadLeft; Right=K,DPa",
         "Left=J,DPadLeft; Right=K,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=T,North"},
        {"cut before the button", "Left=J,DPadUp; Right=K",
         "Left=J,DPadUp; Right=Right,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=T,North"},
        {"unknown key and button", "Fire=Banana,Trigger", defaults},
        {"unknown action", "Jump=Space,South", defaults},
        {"the menu's keys", "Fire=F1,South; GameA=Esc,Start; GameB=F2,Back", defaults},
        {"two actions on one key", "Left=A,DPadLeft; Right=A,DPadRight",
         "Left=A,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=none,Start; GameB=B,Back; Time=T,North"},
        {"two actions on one button", "Fire=Space,Start; GameA=G,Start",
         "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Space,Start; GameA=G,none; GameB=B,Back; Time=T,North"},
        {"an action twice", "Fire=X,East; Fire=Y,West",
         "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=X,East; GameA=A,Start; GameB=B,Back; Time=T,North"},
        {"none", "Time=none,none",
         "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=none,none"},
        {"letter case", "fire=space,south", defaults},
        {"garbage", std::string("\x01\xff;;;==,,,=;,Left\0=", 19), defaults},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlMap::fromText(c.text).text(), c.read) << c.what;
}

TEST(ControlMap, WhatTheStoreHoldsIsReadAndAChangeWritten)
{
    testing::MemoryStore store;
    EXPECT_EQ(storedControls(store), ControlMap::defaults());
    ControlMap map = ControlMap::defaults();
    map.assignKey(PlayerAction::Left, 'H');
    storeControls(store, map);
    // The store records a write as name, "=" and text, so the first "Controls=" is the value's
    // name and the rest is the map's own text.
    EXPECT_EQ(store.writes.back(),
              "Controls=Left=H,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=T,North");
    EXPECT_EQ(storedControls(store), map);
}

TEST(ControlMap, AStoredValueLongerThanTheStoreTakesLeavesEveryActionAtItsDefault)
{
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "controls_test.ini";
    std::string text = "Fire=Space,East";
    // The entry's 15 characters and the blanks exceed the limit by 15 bytes. Blanks after an entry
    // are allowed, so without the limit Fire would read as Space,East.
    text += std::string(kMaxStoredValueBytes, ' ');
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // store opens it.
    std::ofstream(file) << "[Software\\Quillbeck\\Gulpmaw]\nControls=" << text << "\n";
    FileSettingsStore store(file);
    EXPECT_EQ(storedControls(store), ControlMap::defaults());
    std::filesystem::remove(file);
}

TEST(LauncherKeys, UpAndDownMoveTheSoundChoiceWithinTheList)
{
    // The list has the entries 0 to 2, and -1 is the place before the first. A step past either
    // end gives nullopt instead of wrapping round.
    const struct {
        int selected;
        int step;
        std::optional<int> chosen;
    } cases[] = {
        {-1, 1, 0}, {-1, -1, std::nullopt}, {0, 1, 1}, {1, 1, 2}, {2, 1, std::nullopt},
        {2, -1, 1}, {1, -1, 0}, {0, -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundChoiceAfterKey(c.selected, c.step), c.chosen) << c.selected << " by " << c.step;
}

} // namespace
} // namespace chompalot
