// Two copies of the program running at once on one settings file, each with
// its own store and the high scores it read at its start.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "device/device_window.h"
#include "platform/store/file_store.h"
#include "testing/world.h"
#include "testing/temp_home.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;

const std::string kHeader = "[Software\\Quillbeck\\Gulpmaw]\n";

// One copy of the program: its device window reads the high scores when it
// is created.
struct Copy {
    explicit Copy(const fs::path& file) : store(file) { form.FormCreate(); }

    // Game over of a game of that kind with that final score.
    void endGame(int32_t game, int32_t score)
    {
        form.g.Gioco = game;
        form.g.InGioco = true;
        form.g.Punteggio = score;
        form.g.FaseOver = 1;
        form.TimerOverTimer();
    }

    testing::ManualClock clock;
    testing::TestHost host{clock};
    testing::TestEngine engine;
    SoundSystem sound{engine};
    FileSettingsStore store;
    TForm1 form{clock, host, sound, store};
};

class TwoCopies : public ::chompalot::testing::TempHome {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

TEST_F(TwoCopies, LowerScoreAtGameOverLeavesTheHigherStoredOne)
{
    for (const int32_t game : {1, 2}) {
        SCOPED_TRACE(game == 1 ? "Game A" : "Game B");
        const std::string name = game == 1 ? "HiScoreA" : "HiScoreB";
        writeFile(storeFile(), kHeader + name + "=20\n");
        Copy first(storeFile());
        Copy second(storeFile());

        second.endGame(game, 80);
        EXPECT_EQ(readFile(storeFile()), kHeader + name + "=80\n");
        first.endGame(game, 30);
        EXPECT_EQ(readFile(storeFile()), kHeader + name + "=80\n");
        // Each run shows the high score it made itself.
        EXPECT_EQ(game == 1 ? first.form.g.RecordA : first.form.g.RecordB, 30);

        first.endGame(game, 90);
        EXPECT_EQ(readFile(storeFile()), kHeader + name + "=90\n");
        Copy nextRun(storeFile());
        EXPECT_EQ(game == 1 ? nextRun.form.g.RecordA : nextRun.form.g.RecordB, 90);
    }
}

TEST_F(TwoCopies, RecordReachedByPassingTheLastScoreIsReadAtTheNextStart)
{
    writeFile(storeFile(), kHeader + "HiScoreA=120\nHiScoreB=5000\n");
    {
        Copy run(storeFile());
        run.form.g.Gioco = 2;
        run.form.g.Punteggio = 10000;
        run.form.TrasformaScore(run.form.g.Punteggio);
        EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=120\nHiScoreB=9990\n");
        run.endGame(2, 420);
        EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=120\nHiScoreB=9990\n");
    }
    Copy nextRun(storeFile());
    EXPECT_EQ(nextRun.form.g.RecordA, 120);
    EXPECT_EQ(nextRun.form.g.RecordB, 9990);
}

} // namespace
} // namespace chompalot
