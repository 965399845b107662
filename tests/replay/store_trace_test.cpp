// What the trace shows of the high-score writes around the last score: no
// script can play the thousand hits that lead there, so the game's score is
// set just below it and the replay's world is read tick by tick.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lcd/segments.h"
#include "shell/program.h"
#include "session/script_store.h"
#include "session/traced_world.h"
#include "tools/replay/replay_world.h"

namespace {

using namespace chompalot;
using namespace chompalot::replay;
using C = ControlId;

session::Script withStored(std::string highScoreB)
{
    session::Script setup;
    setup.store = {{"HiscoreB", std::move(highScoreB)}};
    return setup;
}

class StoreTrace : public ::testing::Test {
protected:
    explicit StoreTrace(const session::Script& setup)
        : quiet_(setup), store_(setup.store), world_(quiet_, quiet_.sounds(), store_, session::WallTime{setup.clockUtcMs, 0}),
          program_(world_, world_, world_, world_)
    {
        program_.start();
        program_.splash.pick(0);
        program_.splash.Puls_PlayClick();
        // The first press leaves the power-on display for the watch.
        press(1000, C::Puls_GameB);
    }

    TForm1& form() { return program_.form1; }

    // A press and release of a button at that time; the items of the press.
    std::string press(int64_t at, ControlId button)
    {
        runUntil(at);
        world_.items().clear();
        form().mouseDown(button, MouseButton::Left, 5, 5);
        const std::string items = world_.items();
        form().mouseUp(button, MouseButton::Left, 5, 5);
        return items;
    }

    // Runs the ticks due up to `until`; the items of the last tick of `which`.
    std::optional<std::string> runUntil(int64_t until, std::optional<TimerId> which = std::nullopt)
    {
        std::optional<std::string> last;
        program_.form1.runDueTicks(
            until,
            [this](int64_t at) {
                world_.setNow(at);
                world_.items().clear();
            },
            [this, &last, which](TimerId id) {
                if (id == which)
                    last = world_.items();
            });
        world_.setNow(until);
        return last;
    }

    // Game B started at `at` and played until its first enemy is shown; then
    // a shot at 9990 points takes its last step in the enemy's lane. Gives
    // the items of the hit's end.
    std::string hitAtTheLastScore(int64_t at)
    {
        press(at, C::Puls_GameB);
        runUntil(at + 3400);
        form().g.Punteggio = 9990;
        form().g.SparoPronto = false;
        form().g.CorsiaSparo = form().g.PosNemico;
        form().g.FaseSparo = 4;
        form().TimerSparoTimer();
        const int64_t hitEnd = at + 3400 + 975 + 2 * form().timers.interval(TimerId::TimerNemicoAttacca);
        return runUntil(hitEnd, TimerId::TimerHit).value_or("no hit");
    }

    void endGame(int32_t score)
    {
        form().BloccaTimers();
        form().g.Punteggio = score;
        form().g.FaseOver = 1;
        world_.items().clear();
        form().TimerOverTimer();
    }

    std::string shownNumber()
    {
        std::string shown;
        for (int position = 1; position <= 4; ++position) {
            const auto picture = form().controls.picture(seg::PosCifra[position]);
            shown += picture ? controlInfo(*picture).name : "empty";
            shown += ' ';
        }
        return shown;
    }

    ReplayWorld quiet_;
    session::ScriptStore store_;
    session::TracedWorld world_;
    Program program_;
};

class StoreTraceFromBelowTheLastScore : public StoreTrace {
protected:
    StoreTraceFromBelowTheLastScore() : StoreTrace(withStored("5000")) {}
};

class StoreTraceFromAboveTheLastScore : public StoreTrace {
protected:
    StoreTraceFromAboveTheLastScore() : StoreTrace(withStored("12340")) {}
};

TEST_F(StoreTraceFromBelowTheLastScore, HitPassingItWritesTheRecordInItsOwnLineAfterTheNewEnemy)
{
    // The end of the hit brings the new enemy with its sound, then shows the
    // wrapped score and keeps 9990; the bonus that follows records nothing.
    EXPECT_EQ(hitAtTheLastScore(2000), " snd:play Enemy store:HiScoreB=9990");
    EXPECT_EQ(shownNumber(), "empty empty empty Im_Num0 ");
    EXPECT_EQ(form().g.RecordB, 9990);

    endGame(420);
    EXPECT_EQ(world_.items(), "");
    EXPECT_EQ(press(world_.nowMs() + 1000, C::Puls_GameB), " snd:play Start");
    EXPECT_EQ(shownNumber(), "Im_Num9 Im_Num9 Im_Num9 Im_Num0 ");
}

TEST_F(StoreTraceFromAboveTheLastScore, StartShowsTheLastScoreAndNeitherItNorAWrapWrites)
{
    EXPECT_EQ(press(2000, C::Puls_GameB), " snd:play Start");
    EXPECT_EQ(shownNumber(), "Im_Num9 Im_Num9 Im_Num9 Im_Num0 ");
    EXPECT_EQ(form().g.RecordB, 9990);
    endGame(0);
    EXPECT_EQ(world_.items(), "");

    EXPECT_EQ(hitAtTheLastScore(10000), " snd:play Enemy");
    EXPECT_EQ(form().g.RecordB, 9990);
    EXPECT_EQ(world_.readValue("HiscoreB"), "12340");
}

} // namespace
