#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/store/file_store.h"
#include "tests/hardening/steady_player.h"
#include "tests/store/temp_home.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;

// No first-run mark: PLAY wants to write one, and shows its message each time.
const std::string kStored = "[Software\\Quillbeck\\Gulpmaw]\nSoundMode=2\nHiScoreA=5\nHiScoreB=7\n";

struct Refusal {
    const char* what;
    // Run in the child that then plays: what makes the store refuse writes.
    std::function<bool(const fs::path& file)> apply;
};

bool dropToNobody()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

const std::vector<Refusal>& refusals()
{
    static const std::vector<Refusal> list = {
        // A file size limit fails every write that would add a byte, as a
        // full disk does, and binds root too.
        {"full disk",
         [](const fs::path&) {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 0;
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
        {"read-only file",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         }},
        // Folder permissions do not bind root, so root plays as nobody.
        {"read-only folder",
         [](const fs::path& file) {
             const fs::path top = file.parent_path().parent_path().parent_path();
             if (::geteuid() == 0) {
                 const passwd* nobody = ::getpwnam("nobody");
                 if (!nobody)
                     return false;
                 for (const auto& entry : fs::recursive_directory_iterator(top))
                     ::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
                 ::chown(top.c_str(), nobody->pw_uid, nobody->pw_gid);
             }
             fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return ::geteuid() != 0 || dropToNobody();
         }},
    };
    return list;
}

class StoreRefusingWrites : public testing::TempHome, public ::testing::WithParamInterface<Refusal> {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

// Two games, a new high score, Reset Hiscores and the first-run mark all
// write to a store that refuses them: nobody is told, the game goes on with
// the values in memory, and the file keeps what it held.
void playAgainstARefusingStore(const fs::path& file)
{
    testing::ManualClock clock;
    testing::TestHost host(clock);
    host.utcAtZero = testing::kNoon;
    // With "(no sound)" picked the engine is never started.
    testing::TestEngine engine;
    FileSettingsStore store(file);
    Program program(clock, host, engine, store);
    program.start();
    EXPECT_EQ(program.form1.g.RecordA, 5);
    EXPECT_EQ(program.form1.g.RecordB, 7);
    EXPECT_EQ(program.splash.selected(), 2);

    program.splash.Puls_PlayClick();
    EXPECT_FALSE(program.splash.shown());
    EXPECT_EQ(host.plainBoxes.size(), 1u);

    const int32_t score = testing::playOneGame(program, clock, 20, 3'600'000);
    EXPECT_FALSE(program.form1.g.InGioco) << "the game did not end";
    EXPECT_GE(score, 20);
    EXPECT_EQ(program.form1.g.RecordA, score);

    program.splash.menuCommand(MenuItem::PM_8Hiscore);
    EXPECT_EQ(program.form1.g.RecordA, 0);
    testing::runUntil(program.form1, clock, clock.now + 40'000);
    testing::playOneGame(program, clock, 10, 3'600'000);
    EXPECT_FALSE(program.form1.g.InGioco);

    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_FALSE(host.ended);
    program.form1.Close();
    EXPECT_TRUE(host.ended);
}

TEST_P(StoreRefusingWrites, LeavesTheGameGoingAndTheFileAsItWas)
{
    writeFile(storeFile(), kStored);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool refusing = GetParam().apply(storeFile());
        EXPECT_TRUE(refusing) << "could not make the store refuse writes";
        if (refusing)
            playAgainstARefusingStore(storeFile());
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    fs::permissions(storeFile().parent_path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(readFile(storeFile()), kStored);
    EXPECT_FALSE(fs::exists(storeFile().string() + ".tmp"));
    FileSettingsStore nextRun(storeFile());
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 5);
    EXPECT_EQ(readInteger(nextRun, "FirstRun", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, StoreRefusingWrites, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return testing::labelName(info.param.what); });

} // namespace
} // namespace chompalot
