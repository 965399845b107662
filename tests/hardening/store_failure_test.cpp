#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/file_store.h"
#include "tests/hardening/steady_player.h"
#include "testing/temp_home.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;

// No first-run mark: PLAY wants to write one, and shows its message each time.
const std::string kStored = "[Software\\Quillbeck\\Gulpmaw]\nSoundMode=2\nHiScoreA=5\nHiScoreB=7\n";

// What becomes of the writes: refused (the file keeps what it held), written
// in spite of what lies beside the file, or kept in memory for as long as the
// lock cannot be had.
enum class Outcome { Refused, Written, Kept };

struct Refusal {
    const char* what;
    // Run in the child that then plays: what makes the store refuse writes.
    std::function<bool(const fs::path& file)> apply;
    Outcome outcome = Outcome::Refused;
};

// A file of the user's outside our folder, and a name there that must stay
// free: the links put beside the settings file lead to them.
fs::path outsideFolder(const fs::path& file) { return file.parent_path().parent_path().parent_path() / "outside"; }
const std::string kNotes = "the user's own notes\n";

fs::path besideFile(const fs::path& file, const char* suffix) { return file.string() + suffix; }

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
        // The name the temporary file once had, taken by what would hang a
        // write, truncate another file, or fail every write from then on.
        {"FIFO at the temp path",
         [](const fs::path& file) { return ::mkfifo(besideFile(file, ".tmp").c_str(), 0600) == 0; },
         Outcome::Written},
        {"hard link at the temp path",
         [](const fs::path& file) {
             return ::link((outsideFolder(file) / "notes.txt").c_str(), besideFile(file, ".tmp").c_str()) == 0;
         },
         Outcome::Written},
        {"stale link at the temp path",
         [](const fs::path& file) {
             return ::symlink((outsideFolder(file) / "gone").c_str(), besideFile(file, ".tmp").c_str()) == 0;
         },
         Outcome::Written},
        // No lock to be had while these stay: the writes wait in memory.
        {"FIFO at the lock path",
         [](const fs::path& file) { return ::mkfifo(besideFile(file, ".lock").c_str(), 0600) == 0; },
         Outcome::Kept},
        {"link at the lock path",
         [](const fs::path& file) {
             return ::symlink((outsideFolder(file) / "made-by-lock").c_str(), besideFile(file, ".lock").c_str()) == 0;
         },
         Outcome::Kept},
    };
    return list;
}

class StoreRefusingWrites : public testing::TempHome, public ::testing::WithParamInterface<Refusal> {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

// Two games, a new high score, Reset Hiscores and the first-run mark all
// write to a store that refuses them or cannot lock: nobody is told, the game
// goes on with the values in memory, and nothing waits.
void playAgainstARefusingStore(const fs::path& file, Outcome outcome)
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

    // Kept writes read back as written for as long as the program runs.
    const bool taken = outcome != Outcome::Refused;
    EXPECT_EQ(readInteger(store, "FirstRun", 0), taken ? 1 : 0);
    EXPECT_EQ(readInteger(store, "HiscoreA", -1), taken ? program.form1.g.RecordA : 5);
    EXPECT_EQ(readInteger(store, "HiscoreB", -1), taken ? 0 : 7);
    EXPECT_EQ(store.pending(), outcome == Outcome::Kept);

    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_FALSE(host.ended);
    program.form1.Close();
    EXPECT_TRUE(host.ended);
    // The program's close step: the lock is still not to be had.
    EXPECT_EQ(store.finish(std::chrono::milliseconds(100)), outcome != Outcome::Kept);

    FileSettingsStore nextRun(file);
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", -1), outcome == Outcome::Written ? program.form1.g.RecordA : 5);
}

std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_P(StoreRefusingWrites, LeavesTheGameGoingAndNoFileButOursChanged)
{
    writeFile(storeFile(), kStored);
    writeFile(outsideFolder(storeFile()) / "notes.txt", kNotes);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Whatever lies beside the file, a write never hangs.
        ::alarm(60);
        const bool refusing = GetParam().apply(storeFile());
        EXPECT_TRUE(refusing) << "could not make the store refuse writes";
        if (refusing)
            playAgainstARefusingStore(storeFile(), GetParam().outcome);
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    fs::permissions(storeFile().parent_path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(entriesOf(outsideFolder(storeFile())), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(readFile(outsideFolder(storeFile()) / "notes.txt"), kNotes);
    // Nothing but the file, its lock and what the case put there.
    for (const std::string& name : entriesOf(storeFile().parent_path())) {
        EXPECT_TRUE(name == "Gulpmaw.ini" || name == "Gulpmaw.ini.lock" || name == "Gulpmaw.ini.tmp") << name;
    }
    FileSettingsStore nextRun(storeFile());
    if (GetParam().outcome == Outcome::Written) {
        EXPECT_EQ(readInteger(nextRun, "FirstRun", 0), 1);
        EXPECT_EQ(readInteger(nextRun, "SoundMode", -1), 2);
        EXPECT_EQ(readInteger(nextRun, "HiscoreB", -1), 0);
    } else {
        EXPECT_EQ(readFile(storeFile()), kStored);
        EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 5);
        EXPECT_EQ(readInteger(nextRun, "FirstRun", 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, StoreRefusingWrites, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return testing::labelName(info.param.what); });

} // namespace
} // namespace chompalot
