// The hit, the score and speed that follow it, and the bonus, driven on a
// virtual clock from the shot's last step, with the score set beforehand.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/device_window.h"
#include "lcd/segments.h"
#include "testing/world.h"

namespace {

using namespace chompalot;
using namespace chompalot::testing;
using C = ControlId;
using T = TimerId;

// The random draws as the device makes them, for working out what a tick drew.
uint32_t nextSeed(uint32_t seed) { return seed * 134775813u + 1u; }
// Scales the 32-bit seed to 0..n-1 by taking the high half of the product: with n = 3, a seed of
// 0x80000000 gives 1, as 1.5 is cut down. The product needs 64 bits; in 32 it would wrap and the
// shift by 32 would be undefined.
int32_t draw(uint32_t seed, int32_t n) { return static_cast<int32_t>((uint64_t{seed} * uint32_t(n)) >> 32); }

class Game : public ::testing::Test {
protected:
    Game() : host_(clock_), sound_(engine_), form_(clock_, host_, sound_, store_)
    {
        // This is 12:34:56.789 as milliseconds of the day. With a start other than 0, an expected
        // seed comes out right only if the time of day and the clock are added together.
        host_.utcAtZero = 45'296'789;
        form_.FormCreate();
        sound_.SuonoAttivo = true;
    }

    // A game of the kind given, in play, whose shot takes its last step now in
    // the lane of the enemy, with the score and the enemy's step set first.
    void hitAt(int32_t game, int32_t score, int32_t enemyInterval, int32_t lane = 2)
    {
        form_.g.Gioco = game;
        form_.AvviaGioco();
        clock_.now += 10'000;
        form_.g.Punteggio = score;
        form_.g.ComandiAttivi = true;
        form_.g.SparoPronto = false;
        form_.g.PosNemico = lane;
        form_.g.CorsiaSparo = lane;
        form_.g.FaseSparo = 4;
        // Both enemy timers get the step, since the enemy may run on either, and the pause after
        // the blinking is worked out from it: 320 gives a pause of 640.
        form_.timers.setInterval(T::TimerNemicoAttacca, enemyInterval);
        form_.timers.setInterval(T::TimerNemicoFinge, enemyInterval);
        form_.timers.setEnabled(T::TimerNemicoFinge, true);
        form_.timers.setEnabled(T::TimerSparo, true);
        engine_.played.clear();
        form_.TimerSparoTimer();
    }

    // Runs every tick due up to `until` and returns the times of those of `which`.
    std::vector<int64_t> runUntil(int64_t until, T which)
    {
        // Inside the fixture this hides the free runUntil of testing/world.h. The first callback
        // moves the clock to a tick's due time, and the second relies on that when it records
        // clock_.now. Ticks of other timers run too but leave no entry.
        std::vector<int64_t> at;
        form_.runDueTicks(
            until, [this](int64_t due) { clock_.now = due; },
            [&](TimerId id) {
                if (id == which)
                    at.push_back(clock_.now);
            });
        clock_.now = until;
        return at;
    }

    // The four large digit positions, "_" for a blank one.
    std::string shownNumber() const
    {
        std::string shown;
        for (int position = 1; position <= 4; ++position) {
            const auto picture = form_.controls.picture(seg::PosCifra[position]);
            // This stays when the picture is neither blank nor one of the ten large digits, so a
            // wrong picture fails the comparison instead of passing for a digit.
            char c = '?';
            if (!picture)
                c = '_';
            for (int digit = 0; digit <= 9; ++digit)
                if (picture == seg::ImmCifra[digit])
                    c = static_cast<char>('0' + digit);
            shown += c;
        }
        return shown;
    }

    // Adds up the visible flags of three parts in three lanes. The tests expect 2 for a newly
    // placed enemy and 0 while none is drawn.
    int enemyPartsShown() const
    {
        int shown = 0;
        for (int lane = 1; lane <= 3; ++lane)
            for (int part = 1; part <= 3; ++part)
                shown += form_.controls.visible(seg::ImmNemico[lane][part]);
        return shown;
    }

    ManualClock clock_;
    TestHost host_;
    TestEngine engine_;
    MemoryStore store_;
    SoundSystem sound_;
    TForm1 form_;
};

// Goes through ten enemy steps of each game. The blinks end 975 ms after the shot's last step, and
// one more TimerHit tick follows after twice the enemy's step: for 320 that is 640 more, 1615 in
// all. Starting from 350 gives 360, which is no full thousand, so no bonus gets in the way.
TEST_F(Game, HitBlinksThenPausesTwiceTheEnemyStepInForce)
{
    for (int32_t game : {1, 2}) {
        for (int entry = 1; entry <= 10; ++entry) {
            const int32_t step = form_.g.Velocita[game][entry];
            SCOPED_TRACE("game " + std::to_string(game) + ", enemy step " + std::to_string(step));
            hitAt(game, 350, step);
            const int64_t last = clock_.now;
            EXPECT_FALSE(form_.g.ComandiAttivi);
            EXPECT_FALSE(form_.g.SparoPronto);
            EXPECT_FALSE(form_.timers.enabled(T::TimerNemicoFinge));
            const auto blinks = runUntil(last + 975, T::TimerHit);
            EXPECT_EQ(blinks, (std::vector<int64_t>{last + 50, last + 225, last + 475, last + 725, last + 975}));
            EXPECT_EQ(form_.g.Punteggio, 350) << "the score rises only at the end";
            EXPECT_EQ(enemyPartsShown(), 0);
            // This run picks up at the last blink. One tick at the very end of the window and none
            // before it shows that the pause lasts the full two steps.
            EXPECT_EQ(runUntil(last + 975 + 2 * step, T::TimerHit), std::vector<int64_t>{last + 975 + 2 * step});
            EXPECT_EQ(form_.g.Punteggio, 360);
            EXPECT_FALSE(form_.timers.enabled(T::TimerHit));
            EXPECT_EQ(engine_.played, (std::vector<std::string>{"Enemy", "Shoot", "Enemy", "Shoot", "Enemy", "Enemy"}));
        }
    }
}

TEST_F(Game, HitEndsWithTheNewEnemyThenTheTongueThenTheScoreAndSpeed)
{
    hitAt(1, 0, 320);
    const int64_t end = clock_.now + 975 + 640;
    runUntil(end, T::TimerHit);
    // The tongue's draw came last: the seed is one step past the re-seeding.
    const uint32_t reseeded = static_cast<uint32_t>((host_.utcAtZero + end) % 86'400'000);
    // One step also means that nothing drew after the tongue: placing the enemy re-seeds and draws
    // twice, so an enemy placed last would leave the seed two steps on.
    EXPECT_EQ(form_.rng.seed(), nextSeed(reseeded));
    EXPECT_TRUE(form_.timers.enabled(T::TimerLingua));
    // The draw is 0 to 14, so the wait is 200 to 3000 in steps of 200; a draw of 4 gives 1000.
    EXPECT_EQ(form_.timers.interval(T::TimerLingua), (draw(nextSeed(reseeded), 15) + 1) * 200);
    EXPECT_TRUE(form_.g.ComandiAttivi);
    EXPECT_TRUE(form_.g.SparoPronto);
    EXPECT_EQ(form_.g.Punteggio, 10);
    EXPECT_EQ(shownNumber(), "__10");
    EXPECT_EQ(form_.timers.interval(T::TimerNemicoAttacca), 340);
    EXPECT_EQ(form_.timers.interval(T::TimerNemicoFinge), 340);
    EXPECT_EQ(enemyPartsShown(), 2);
    // The enemy enabled with 320 restarts on the change to 340.
    const T enemy = form_.timers.enabled(T::TimerNemicoFinge) ? T::TimerNemicoFinge : T::TimerNemicoAttacca;
    // Looking up to 339 also catches a tick at 320, which an enemy still waiting on the old step
    // would make.
    EXPECT_TRUE(runUntil(end + 339, enemy).empty());
    EXPECT_EQ(runUntil(end + 340, enemy), std::vector<int64_t>{end + 340});
}

TEST_F(Game, ScoreAfterAHitSetsTheSpeedBandAndTheBonus)
{
    struct Case {
        int32_t game;
        int32_t before;
        int32_t after;
        const char* shown;
        int32_t step;
        bool bonus;
        int32_t recordA;
        int32_t recordB;
        std::vector<std::string> writes = {};
    };
    // The thousands do not count for the speed: 3350 has the hundreds digit 3, so game 1 takes
    // entry 4, a step of 290, and 1090 is back at entry 1, 340. Reaching a full thousand starts
    // the bonus, and so does the 0 that a hit at 9990 wraps to.
    const Case cases[] = {
        {1, 0, 10, "__10", 340, false, 0, 0},      // the first hit slows the enemy from 320
        {2, 0, 10, "__10", 280, false, 0, 0},      // and from 260
        {1, 90, 100, "_100", 320, false, 0, 0},
        {1, 990, 1000, "1000", 340, true, 0, 0},
        {2, 990, 1000, "1000", 280, true, 0, 0},
        {1, 1080, 1090, "1090", 340, false, 0, 0},
        {2, 1080, 1090, "1090", 280, false, 0, 0},
        {1, 1980, 1990, "1990", 250, false, 0, 0},
        {2, 1980, 1990, "1990", 170, false, 0, 0},
        {1, 5490, 5500, "5500", 280, false, 0, 0},
        // Every middle band of both games: entry 1 + the hundreds digit.
        {1, 190, 200, "_200", 300, false, 0, 0},
        {1, 3340, 3350, "3350", 290, false, 0, 0},
        {1, 480, 490, "_490", 285, false, 0, 0},
        {1, 1590, 1600, "1600", 270, false, 0, 0},
        {1, 4780, 4790, "4790", 260, false, 0, 0},
        {1, 7790, 7800, "7800", 255, false, 0, 0},
        {2, 100, 110, "_110", 260, false, 0, 0},
        {2, 2240, 2250, "2250", 250, false, 0, 0},
        {2, 380, 390, "_390", 230, false, 0, 0},
        {2, 6390, 6400, "6400", 220, false, 0, 0},
        {2, 540, 550, "_550", 210, false, 0, 0},
        {2, 3680, 3690, "3690", 200, false, 0, 0},
        {2, 690, 700, "_700", 190, false, 0, 0},
        {2, 8870, 8880, "8880", 180, false, 0, 0},
        {1, 8990, 9000, "9000", 340, true, 0, 0},
        {1, 9980, 9990, "9990", 250, false, 0, 0},
        // Shown as 0; the record 9990 is kept in memory and in the store.
        {1, 9990, 0, "___0", 340, true, 9990, 0, {"HiScoreA=9990"}},
        {2, 9990, 0, "___0", 280, true, 0, 9990, {"HiScoreB=9990"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.game) + ", hit at " + std::to_string(c.before));
        // The first row that wraps leaves 9990 in RecordA, while the row after it expects 0 there.
        form_.g.RecordA = 0;
        form_.g.RecordB = 0;
        store_.values.clear();
        store_.writes.clear();
        // The hit is made with a step of 300 in every row, so the pause is 600 and one window of
        // 975 + 600 fits them all, whatever step the new score sets.
        hitAt(c.game, c.before, 300);
        runUntil(clock_.now + 975 + 600, T::TimerHit);
        EXPECT_EQ(form_.g.Punteggio, c.after);
        EXPECT_EQ(shownNumber(), c.shown);
        EXPECT_EQ(form_.timers.interval(T::TimerNemicoAttacca), c.step);
        EXPECT_EQ(form_.timers.interval(T::TimerNemicoFinge), c.step);
        EXPECT_EQ(form_.timers.enabled(T::TimerBonus), c.bonus);
        // When a bonus is due, the hit's end still places a new enemy but hides it again, and the
        // controls stay locked until the bonus is over.
        EXPECT_EQ(form_.g.ComandiAttivi, !c.bonus);
        EXPECT_EQ(form_.g.SparoPronto, !c.bonus);
        EXPECT_EQ(enemyPartsShown(), c.bonus ? 0 : 2);
        EXPECT_EQ(form_.g.RecordA, c.recordA);
        EXPECT_EQ(form_.g.RecordB, c.recordB);
        EXPECT_EQ(store_.writes, c.writes);
        // The enemy of the hit's end is heard even when the bonus hides it again.
        EXPECT_EQ(engine_.played.back(), "Enemy");
        // A bonus row ends with TimerBonus still pending, and the next row uses the same form with
        // the clock moved on, so the timers are stopped in between.
        form_.BloccaTimers();
    }
}

TEST_F(Game, PassingTheLastScoreKeepsItsRecordForTheStoreAndTheNextGame)
{
    store_.values["HiScoreB"] = "5000";
    hitAt(2, 9990, 300);
    runUntil(clock_.now + 975 + 600, T::TimerHit);
    EXPECT_EQ(form_.g.Punteggio, 0);
    EXPECT_EQ(form_.g.RecordB, 9990);
    EXPECT_EQ(store_.writes, std::vector<std::string>{"HiScoreB=9990"});

    // The final score cannot beat 9990: game over writes nothing more.
    form_.BloccaTimers();
    // Stands for points scored after the wrap. FaseOver is set by hand so that a single direct
    // tick of TimerOver reaches the end of the game, where the score is compared with the record.
    form_.g.Punteggio = 420;
    form_.g.FaseOver = 1;
    form_.TimerOverTimer();
    EXPECT_EQ(form_.g.RecordB, 9990);
    EXPECT_FALSE(form_.g.InGioco);
    EXPECT_EQ(form_.g.Modo, 5);
    EXPECT_EQ(store_.writes, std::vector<std::string>{"HiScoreB=9990"});

    // Starting the next game shows game B's high score. 9990 still fits the four digits, so
    // showing it lowers nothing and writes nothing.
    form_.Puls_GameBMouseDown(MouseButton::Left);
    EXPECT_TRUE(form_.g.InGioco);
    EXPECT_EQ(shownNumber(), "9990");
    EXPECT_EQ(store_.writes, std::vector<std::string>{"HiScoreB=9990"});
}

// The score at game over is written only when it beats both the high score
// this run holds and the one in the store now, which another copy of the
// program may have raised; the run's own high score follows the first alone.
TEST_F(Game, GameOverStoresAScoreThatBeatsTheRunsHighScoreAndTheStoredOne)
{
    struct Case {
        const char* what;
        int32_t game;
        int32_t score;
        int32_t record;                    // the game's high score in memory
        std::optional<std::string> stored; // the game's stored high score
        int32_t recordAfter;
        std::vector<std::string> writes;
    };
    // Memory and store are judged separately. With 30 points, 0 in memory and 80 in the store, the
    // record in memory rises to 30 but the stored 80 stays; with 90 points both change. A stored
    // text that is no number, such as abc, holds nothing back.
    const Case cases[] = {
        {"above both", 1, 120, 100, "100", 120, {"HiScoreA=120"}},
        {"above both", 2, 120, 100, "100", 120, {"HiScoreB=120"}},
        {"equal to both", 1, 100, 100, "100", 100, {}},
        {"equal to both", 2, 100, 100, "100", 100, {}},
        {"equal to the run's, nothing stored", 1, 100, 100, std::nullopt, 100, {}},
        {"equal to the run's, nothing stored", 2, 100, 100, std::nullopt, 100, {}},
        {"below the run's", 2, 90, 100, std::nullopt, 100, {}},
        {"below a higher one stored since", 1, 30, 0, "80", 30, {}},
        {"below a higher one stored since", 2, 30, 0, "80", 30, {}},
        {"equal to one stored since", 2, 80, 0, "80", 80, {}},
        {"above one stored since", 2, 90, 0, "80", 90, {"HiScoreB=90"}},
        {"stored text no number", 1, 30, 0, "abc", 30, {"HiScoreA=30"}},
        {"stored text empty", 2, 30, 0, "", 30, {"HiScoreB=30"}},
        {"nothing stored", 1, 30, 0, std::nullopt, 30, {"HiScoreA=30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", game " + std::to_string(c.game));
        const bool gameA = c.game == 1;
        store_.values.clear();
        store_.writes.clear();
        if (c.stored)
            store_.values[gameA ? "HiScoreA" : "HiScoreB"] = *c.stored;
        form_.g.Gioco = c.game;
        form_.g.InGioco = true;
        form_.g.Punteggio = c.score;
        // 555 is no score or record of any row, so a mix-up of the two games shows in the other
        // game's field.
        form_.g.RecordA = gameA ? c.record : 555;
        form_.g.RecordB = gameA ? 555 : c.record;
        form_.g.FaseOver = 1;
        form_.TimerOverTimer();
        EXPECT_EQ(gameA ? form_.g.RecordA : form_.g.RecordB, c.recordAfter);
        EXPECT_EQ(gameA ? form_.g.RecordB : form_.g.RecordA, 555) << "the other game's high score";
        EXPECT_EQ(store_.writes, c.writes);
        EXPECT_FALSE(form_.g.InGioco);
    }
}

TEST_F(Game, BonusWalksTheTongueAndRestoresTheTeethButNotTheMisses)
{
    // 990 + 10 reaches 1000 and with it the bonus. The misses and teeth below are set after this
    // call because it starts a new game.
    hitAt(1, 990, 250);
    form_.g.NumMiss = 2;
    form_.MostraMiss();
    // Lane 1 has one piece left, lane 2 none and lane 3 two, so three different amounts must all
    // come back to 3.
    form_.g.Denti = {0, 1, 0, 2};
    for (int lane = 1; lane <= 3; ++lane)
        form_.MostraDente(lane);
    const int64_t hitEnd = clock_.now + 975 + 500;
    runUntil(hitEnd, T::TimerHit);
    ASSERT_TRUE(form_.timers.enabled(T::TimerBonus));
    EXPECT_EQ(form_.timers.interval(T::TimerBonus), 750);
    EXPECT_FALSE(form_.timers.enabled(T::TimerLingua));
    EXPECT_FALSE(form_.timers.enabled(T::TimerNemicoAttacca) || form_.timers.enabled(T::TimerNemicoFinge));
    engine_.played.clear();

    struct Phase {
        int64_t after;
        const char* sound;
        int32_t tongue;
        bool pupil;
    };
    // The first phase comes after 750 and the others 500 apart, so the ninth falls at 750 + 8 *
    // 500 = 4750. The tongue goes through lanes 1, 2, 3 three times while sound and eye alternate,
    // so a lane gets the other sound and eye on its next turn.
    const Phase phases[] = {
        {750, "Shoot", 1, false},  {1250, "Enemy", 2, true},  {1750, "Shoot", 3, false},
        {2250, "Enemy", 1, true},  {2750, "Shoot", 2, false}, {3250, "Enemy", 3, true},
        {3750, "Shoot", 1, false}, {4250, "Enemy", 2, true},  {4750, "Shoot", 3, false},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE("bonus phase at +" + std::to_string(p.after));
        EXPECT_EQ(runUntil(hitEnd + p.after, T::TimerBonus), std::vector<int64_t>{hitEnd + p.after});
        EXPECT_EQ(engine_.played.back(), p.sound);
        EXPECT_EQ(form_.g.PosLingua, p.tongue);
        for (int lane = 1; lane <= 3; ++lane)
            EXPECT_EQ(form_.controls.visible(seg::ImmLingua[lane]), lane == p.tongue);
        EXPECT_EQ(form_.controls.visible(C::Im_Occhio2), p.pupil);
        EXPECT_EQ(form_.controls.visible(C::Im_Occhio3), !p.pupil);
        EXPECT_EQ(enemyPartsShown(), 0);
        EXPECT_FALSE(form_.g.ComandiAttivi);
        EXPECT_EQ(form_.timers.interval(T::TimerBonus), 500);
    }
    EXPECT_EQ(engine_.played.size(), 9u);

    EXPECT_EQ(runUntil(hitEnd + 5250, T::TimerBonus), std::vector<int64_t>{hitEnd + 5250});
    // The tongue's draw, then the new enemy's two, each after its own re-seeding.
    const uint32_t reseeded = static_cast<uint32_t>((host_.utcAtZero + hitEnd + 5250) % 86'400'000);
    EXPECT_EQ(form_.timers.interval(T::TimerLingua), (draw(nextSeed(reseeded), 15) + 1) * 200);
    // Tongue and enemy re-seed from the same millisecond, so the lane comes from the same seed as
    // the tongue's wait: a tongue draw of 0 to 4 goes with lane 1, 5 to 9 with lane 2 and 10 to 14
    // with lane 3.
    EXPECT_EQ(form_.g.PosNemico, draw(nextSeed(reseeded), 3) + 1);
    EXPECT_EQ(form_.rng.seed(), nextSeed(nextSeed(reseeded)));
    EXPECT_EQ(engine_.played, (std::vector<std::string>{"Shoot", "Enemy", "Shoot", "Enemy", "Shoot", "Enemy", "Shoot",
                                                       "Enemy", "Shoot", "Enemy"}));
    EXPECT_FALSE(form_.timers.enabled(T::TimerBonus));
    EXPECT_TRUE(form_.controls.visible(C::Im_Occhio2));
    EXPECT_FALSE(form_.controls.visible(C::Im_Occhio3));
    // This is the lane of the ninth phase: the closing tick starts the tongue's own timer but does
    // not move the tongue.
    EXPECT_EQ(form_.g.PosLingua, 3);
    EXPECT_TRUE(form_.timers.enabled(T::TimerLingua));
    for (int lane = 1; lane <= 3; ++lane) {
        EXPECT_EQ(form_.g.Denti[lane], 3);
        for (int piece = 1; piece <= 3; ++piece)
            EXPECT_TRUE(form_.controls.visible(seg::ImmDente[lane][piece]));
    }
    EXPECT_EQ(form_.g.NumMiss, 2);
    EXPECT_TRUE(form_.controls.visible(C::Im_Miss1));
    EXPECT_TRUE(form_.controls.visible(C::Im_Miss2));
    EXPECT_FALSE(form_.controls.visible(C::Im_Miss3));
    EXPECT_EQ(form_.g.Punteggio, 1000);
    EXPECT_EQ(shownNumber(), "1000");
    EXPECT_EQ(enemyPartsShown(), 2);
    EXPECT_EQ(form_.g.FaseNemico, 1);
    EXPECT_TRUE(form_.timers.enabled(T::TimerNemicoAttacca) || form_.timers.enabled(T::TimerNemicoFinge));
    EXPECT_EQ(form_.timers.interval(T::TimerNemicoAttacca), 340);
    EXPECT_TRUE(form_.g.ComandiAttivi);
    EXPECT_TRUE(form_.g.SparoPronto);
}

TEST_F(Game, HitBetweenBiteAndCheckLeavesTheToothEmptyAndLaterBitesPass)
{
    form_.g.Gioco = 1;
    form_.AvviaGioco();
    clock_.now = 20'000;
    form_.g.ComandiAttivi = true;
    // Lane 2 has a single piece, and the enemy tick in phase 9 is the one that bites, so one call
    // takes the tooth to 0 and leaves the check of phase 10 still to come.
    form_.g.Denti = {0, 3, 1, 3};
    form_.g.PosNemico = 2;
    form_.g.FaseNemico = 9;
    form_.timers.setEnabled(T::TimerNemicoAttacca, true);
    form_.TimerNemicoAttaccaTimer();
    ASSERT_EQ(form_.g.Denti[2], 0);
    for (int piece = 1; piece <= 3; ++piece)
        EXPECT_FALSE(form_.controls.visible(seg::ImmDente[2][piece]));

    // The shot's last step in the enemy's lane, before the check.
    form_.g.CorsiaSparo = 2;
    // The hit lands between the enemy's two ticks. It stops the enemy's timer with phase 10
    // pending, so the check does not run and no miss starts, although the tooth is empty.
    form_.g.FaseSparo = 4;
    form_.timers.setEnabled(T::TimerSparo, true);
    form_.TimerSparoTimer();
    EXPECT_FALSE(form_.timers.enabled(T::TimerNemicoAttacca));
    EXPECT_EQ(form_.g.FaseNemico, 10);
    runUntil(clock_.now + 975 + 640, T::TimerHit);
    EXPECT_FALSE(form_.timers.enabled(T::TimerMiss));
    EXPECT_EQ(form_.g.Denti[2], 0) << "a hit restores no tooth";

    // A later bite on that lane goes below nothing, and its check lets the enemy pass.
    form_.BloccaTimers();
    form_.g.PosNemico = 2;
    form_.g.FaseNemico = 9;
    form_.timers.setEnabled(T::TimerNemicoAttacca, true);
    form_.TimerNemicoAttaccaTimer();
    // The count has no floor at 0, so Denti can go negative, which the display must show as an
    // empty tooth.
    EXPECT_EQ(form_.g.Denti[2], -1);
    for (int piece = 1; piece <= 3; ++piece)
        EXPECT_FALSE(form_.controls.visible(seg::ImmDente[2][piece]));
    // This second tick is the check. It finds -1, starts no miss and sends the enemy back to
    // feinting from phase 1, with the controls still active.
    form_.TimerNemicoAttaccaTimer();
    EXPECT_FALSE(form_.timers.enabled(T::TimerMiss));
    EXPECT_TRUE(form_.timers.enabled(T::TimerNemicoFinge));
    EXPECT_FALSE(form_.timers.enabled(T::TimerNemicoAttacca));
    EXPECT_EQ(form_.g.FaseNemico, 1);
    EXPECT_TRUE(form_.g.ComandiAttivi);
}

TEST_F(Game, TongueWaitsInStepsOf200AndAlwaysChangesLane)
{
    std::set<int32_t> waits;
    std::set<std::pair<int32_t, int32_t>> moves;
    for (int64_t at = 0; at < 3000; ++at) {
        // The draw is seeded from the time of day, so moving the clock by 37 ms a round gives each
        // round another seed; the 3000 rounds run from 0 to 110963 ms.
        clock_.now = at * 37;
        const int32_t from = static_cast<int32_t>(at % 3) + 1;
        form_.g.PosLingua = from;
        form_.timers.setEnabled(T::TimerLingua, true);
        form_.TimerLinguaTimer();
        const int32_t wait = form_.timers.interval(T::TimerLingua);
        ASSERT_NE(form_.g.PosLingua, from);
        ASSERT_GE(form_.g.PosLingua, 1);
        ASSERT_LE(form_.g.PosLingua, 3);
        ASSERT_EQ(wait % 200, 0);
        ASSERT_GE(wait, 200);
        ASSERT_LE(wait, 3000);
        ASSERT_TRUE(form_.timers.enabled(T::TimerLingua));
        // The new wait counts from this tick, and no other timer may be due before it, as this
        // test starts no game.
        ASSERT_EQ(form_.timers.nextDue()->at, clock_.now + wait);
        waits.insert(wait);
        moves.insert({from, form_.g.PosLingua});
    }
    // Each legal outcome must have turned up: 200 to 3000 in steps of 200 makes 15 waits, and
    // three lanes with two others to go to make 6 moves.
    EXPECT_EQ(waits.size(), 15u);
    EXPECT_EQ(moves.size(), 6u);
}

} // namespace
