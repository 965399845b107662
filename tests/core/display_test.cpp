/*
 * Drives the form on a manual clock with the store in memory and checks what it puts on the LCD:
 * the four large digits drawn by TrasformaScore and the segments switched by the other drawing
 * calls. A test sets the game state directly, makes one call, then reads back pictures, state and
 * the store's log of writes. The number tests use one form for all rows, so what a row leaves
 * behind is there for the next unless set again; the segment test builds a new form per row.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/device_window.h"
#include "lcd/segments.h"
#include "testing/world.h"

namespace {

using namespace chompalot;
using namespace chompalot::testing;
using C = ControlId;

class Display : public ::testing::Test {
protected:
    void SetUp() override { form.FormCreate(); }

    using Digits = std::array<std::optional<C>, 4>;

    // seg::PosCifra is read from index 1 while the array starts at 0, so position 1, the thousands
    // digit, lands in digits[0]. An empty optional is a position with no picture.
    Digits shown() const
    {
        Digits digits;
        for (int position = 1; position <= 4; ++position)
            digits[position - 1] = form.controls.picture(seg::PosCifra[position]);
        return digits;
    }

    ManualClock clock;
    TestHost host{clock};
    TestEngine engine;
    SoundSystem sound{engine};
    MemoryStore store;
    TForm1 form{clock, host, sound, store};
};

constexpr std::nullopt_t _ = std::nullopt;

std::string describe(const std::array<std::optional<C>, 4>& digits)
{
    std::string text;
    for (const auto& digit : digits)
        text += (digit ? std::string(controlInfo(*digit).name) : std::string("blank")) + " ";
    return text;
}

TEST_F(Display, TrasformaScoreShowsTheNumberWithLeadingBlanks)
{
    struct Case {
        int32_t n;
        Digits digits;
    };
    // The thresholds sit at 90 and 990, so only a value that is no multiple of
    // ten shows a leading zero. A negative number can only come from an edited
    // store and shows dark.
    const Case cases[] = {
        {0, {_, _, _, C::Im_Num0}},
        {50, {_, _, C::Im_Num5, C::Im_Num0}},
        {90, {_, _, C::Im_Num9, C::Im_Num0}},
        {95, {_, C::Im_Num0, C::Im_Num9, C::Im_Num5}},
        {100, {_, C::Im_Num1, C::Im_Num0, C::Im_Num0}},
        {990, {_, C::Im_Num9, C::Im_Num9, C::Im_Num0}},
        {995, {C::Im_Num0, C::Im_Num9, C::Im_Num9, C::Im_Num5}},
        {1000, {C::Im_Num1, C::Im_Num0, C::Im_Num0, C::Im_Num0}},
        {9990, {C::Im_Num9, C::Im_Num9, C::Im_Num9, C::Im_Num0}},
        {-10, {_, _, _, _}},
        {INT32_MIN, {_, _, _, _}},
    };
    form.g.Gioco = 1;
    form.g.RecordA = 120;
    form.g.RecordB = 340;
    for (const Case& c : cases) {
        // TrasformaScore takes its argument by reference and may lower it, so it gets a copy. A
        // negative value or one of at most four digits must come back unchanged.
        int32_t n = c.n;
        form.TrasformaScore(n);
        EXPECT_EQ(describe(shown()), describe(c.digits)) << "n = " << c.n;
        EXPECT_EQ(n, c.n);
    }
    EXPECT_EQ(form.g.RecordA, 120);
    EXPECT_EQ(form.g.RecordB, 340);
    EXPECT_EQ(form.controls.picture(C::Im_NumPos5), C::Im_Num8S);
}

// A score that wraps makes the game's record 9990, in memory and in the
// store unless the store holds 9990 or more; a high score shown at a game's
// start is lowered in memory only.
TEST_F(Display, TrasformaScoreWrapsPastTheLastScoreIntoTheRunningGamesRecord)
{
    // The field named by passed is handed over by reference: Punteggio for a score, RecordA or
    // RecordB for a high score shown at a game's start. The value in after is what that same field
    // must hold once the call returns.
    struct Case {
        int32_t gioco;
        int32_t GameState::*passed;
        int32_t value;
        std::optional<std::string> stored; // the game's stored high score before
        int32_t after;
        int32_t recordA;
        int32_t recordB;
        Digits digits;
        std::vector<std::string> writes;
    };
    // A score loses 10000 once per call, however large it is: 25000 becomes 15000, shown as 5000,
    // and INT32_MAX, 2147483647, becomes 2147473647, shown as 3647. A record past the end follows
    // another rule: 12340 becomes 9990, not 2340.
    const Case cases[] = {
        {2, &GameState::Punteggio, 10000, _, 0, 120, 9990, {_, _, _, C::Im_Num0}, {"HiScoreB=9990"}},
        {1, &GameState::Punteggio, 10000, "5000", 0, 9990, 340, {_, _, _, C::Im_Num0}, {"HiScoreA=9990"}},
        {2, &GameState::Punteggio, 10000, "9980", 0, 120, 9990, {_, _, _, C::Im_Num0}, {"HiScoreB=9990"}},
        {2, &GameState::Punteggio, 10000, "abc", 0, 120, 9990, {_, _, _, C::Im_Num0}, {"HiScoreB=9990"}},
        {2, &GameState::Punteggio, 10000, "9990", 0, 120, 9990, {_, _, _, C::Im_Num0}, {}},
        {1, &GameState::Punteggio, 10000, "12340", 0, 9990, 340, {_, _, _, C::Im_Num0}, {}},
        {1, &GameState::RecordA, 12340, "12340", 9990, 9990, 340, {C::Im_Num9, C::Im_Num9, C::Im_Num9, C::Im_Num0}, {}},
        // Read as 10000 at the start of the run; another copy has reset the store since.
        {2, &GameState::RecordB, 10000, "0", 9990, 120, 9990, {C::Im_Num9, C::Im_Num9, C::Im_Num9, C::Im_Num0}, {}},
        // Still past four digits after the wrap: the last four are shown.
        {1, &GameState::Punteggio, 25000, _, 15000, 9990, 340, {C::Im_Num5, C::Im_Num0, C::Im_Num0, C::Im_Num0},
         {"HiScoreA=9990"}},
        {2, &GameState::Punteggio, INT32_MAX, _, INT32_MAX - 10000, 120, 9990,
         {C::Im_Num3, C::Im_Num6, C::Im_Num4, C::Im_Num7}, {"HiScoreB=9990"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.gioco) + ", value " + std::to_string(c.value) + ", stored "
                     + c.stored.value_or("nothing"));
        // Setting up through values goes around writeValue, so the high score put there is not
        // logged and writes ends up with just what the call under test stored.
        store.values.clear();
        store.writes.clear();
        if (c.stored)
            store.values[c.gioco == 1 ? "HiScoreA" : "HiScoreB"] = *c.stored;
        form.g.Gioco = c.gioco;
        form.g.Punteggio = 0;
        form.g.RecordA = 120;
        form.g.RecordB = 340;
        // This has to come last because the field may be one of the two records: a 12340 put in
        // RecordA any earlier would be overwritten with 120.
        form.g.*c.passed = c.value;
        form.TrasformaScore(form.g.*c.passed);
        EXPECT_EQ(form.g.*c.passed, c.after);
        EXPECT_EQ(form.g.RecordA, c.recordA);
        EXPECT_EQ(form.g.RecordB, c.recordB);
        EXPECT_EQ(describe(shown()), describe(c.digits));
        EXPECT_EQ(store.writes, c.writes);
    }
    EXPECT_EQ(form.controls.picture(C::Im_NumPos5), C::Im_Num8S);
}

TEST_F(Display, TrasformaScoreUsesOnlyTheLargeDigitsWhateverTheValue)
{
    // The ends of the range matter because INT32_MIN has no positive counterpart, and because the
    // remainder of a negative number is negative and would index before the first digit picture.
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -100000, -9999, -1, INT32_MAX - 1, INT32_MAX};
    for (int32_t n = -20; n <= 30000; n += 7)
        values.push_back(n);
    // Powers of three reach the large values. The bound keeps n * 3 below INT32_MAX, so the last
    // one taken is 387420489 and the multiplication cannot overflow.
    for (int32_t n = 1; n > 0 && n < INT32_MAX / 3; n *= 3)
        values.push_back(n);
    const auto isLargeDigit = [](C id) { return index(id) >= index(C::Im_Num0) && index(id) <= index(C::Im_Num9); };
    for (int32_t gioco : {1, 2}) {
        form.g.Gioco = gioco;
        for (int32_t value : values) {
            int32_t n = value;
            form.TrasformaScore(n);
            for (const auto& digit : shown())
                ASSERT_TRUE(!digit || isLargeDigit(*digit)) << "value " << value << " shows " << describe(shown());
            ASSERT_EQ(form.controls.picture(C::Im_NumPos5), C::Im_Num8S) << "value " << value;
        }
    }
}

// Each case starts from the power-on display, prepares the state, runs one
// operation and names the segments that must then be lit and dark; every
// other control must be as the preparation left it.
TEST_F(Display, SegmentOperationsTouchOnlyTheirGroup)
{
    struct Case {
        const char* name;
        std::function<void(TForm1&)> prepare;
        std::function<void(TForm1&)> run;
        std::vector<C> lit;
        std::vector<C> dark;
    };
    // Takes each id from Im_Miss1 to Im_Sparo3D, which depends on those controls being neighbours
    // in ControlId. The count of 44 checked below fails if a control is added to that run or taken
    // out of it.
    const std::vector<C> gameSegments = [] {
        std::vector<C> all;
        for (int i = index(C::Im_Miss1); i <= index(C::Im_Sparo3D); ++i)
            all.push_back(controlAt(i));
        return all;
    }();
    ASSERT_EQ(gameSegments.size(), 44u);
    const Case cases[] = {
        {"MostraMiss with two misses", [](TForm1& f) { f.g.NumMiss = 2; }, [](TForm1& f) { f.MostraMiss(); },
         {C::Im_Miss1, C::Im_Miss2}, {C::Im_Miss3}},
        {"MostraMiss with a count past three",
         [](TForm1& f) {
             // With Im_Miss1 dark, a call that treated 4 as "at least one" would light it. Both
             // lists are empty, so a count of 4 must change nothing.
             f.hide(C::Im_Miss1);
             f.g.NumMiss = 4;
         },
         [](TForm1& f) { f.MostraMiss(); }, {}, {}},
        {"MostraDente(2) with one piece left",
         [](TForm1& f) {
             // Denti is indexed by lane from 1, so lane 2 has one piece left, and C is the piece
             // that shows it. Im_Dente2C is darkened first so that the call has to light it; the
             // dark piece in lane 3 must stay dark.
             f.g.Denti = {0, 0, 1, 0};
             f.hide(C::Im_Dente2C);
             f.hide(C::Im_Dente3B);
         },
         [](TForm1& f) { f.MostraDente(2); }, {C::Im_Dente2C}, {C::Im_Dente2B, C::Im_Dente2A}},
        {"MostraNemico(2) in lane 3",
         [](TForm1& f) {
             f.g.PosNemico = 3;
             f.hide(C::Im_Nemico3C);
         },
         [](TForm1& f) { f.MostraNemico(2); }, {C::Im_Nemico3A, C::Im_Nemico3C},
         {C::Im_Nemico1A, C::Im_Nemico1B, C::Im_Nemico1C, C::Im_Nemico2A, C::Im_Nemico2B, C::Im_Nemico2C,
          C::Im_Nemico3B}},
        {"MostraNemico(7) in lane 3",
         [](TForm1& f) {
             f.g.PosNemico = 3;
             f.hide(C::Im_Nemico3C);
         },
         [](TForm1& f) { f.MostraNemico(7); }, {C::Im_Nemico3A, C::Im_Nemico3C},
         {C::Im_Nemico1A, C::Im_Nemico1B, C::Im_Nemico1C, C::Im_Nemico2A, C::Im_Nemico2B, C::Im_Nemico2C,
          C::Im_Nemico3B}},
        {"MostraLingua with no lane", [](TForm1& f) { f.g.PosLingua = 0; }, [](TForm1& f) { f.MostraLingua(); },
         {}, {C::Im_Lingua1, C::Im_Lingua2, C::Im_Lingua3}},
        {"PulisciSchermo after the power-on display", [](TForm1&) {}, [](TForm1& f) { f.PulisciSchermo(); },
         {C::Im_GameA, C::Im_GameB, C::Im_Time1, C::Im_Time2, C::Im_Alarm, C::Im_Date, C::Im_Chrono, C::Im_Nota,
          C::Im_Campana, C::Im_NumPos1, C::Im_NumPos2, C::Im_TimePP, C::Im_NumPos3, C::Im_NumPos4, C::Im_NumPos5,
          C::Im_TimeAM, C::Im_TimePM},
         gameSegments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form and an empty store keep one row's segments from reaching the next. The clock,
        // host and sound of the fixture are shared; its own form takes no part.
        MemoryStore freshStore;
        TForm1 f{clock, host, sound, freshStore};
        f.FormCreate();
        c.prepare(f);
        // Taken after the preparation, so that controls hidden there count as the starting point.
        // Only visibility is then altered, and only for the listed controls; any other difference
        // in a control's state fails the comparison.
        ControlStates expected = f.controls.states();
        for (C id : c.lit)
            expected[index(id)].visible = true;
        for (C id : c.dark)
            expected[index(id)].visible = false;
        c.run(f);
        for (int i = 0; i < kControlCount; ++i)
            EXPECT_EQ(f.controls.states()[i], expected[i]) << controlInfo(controlAt(i)).name;
    }
}

} // namespace
