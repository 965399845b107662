/*
 * Pins down how the settings store reads, writes and shares its file. Most tests seed the file
 * with exact text, go through a store and compare the text left on disk, so letter case, line
 * order and unknown lines all count. Sharing is tried with two stores in one process, with forked
 * children and with a helper that holds the lock file. While the lock is taken, writes are kept in
 * memory and read back from there, until a retry, a later write or finish lands them. Paths are
 * built on the temporary folder that TempHome provides.
 */
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/zoom.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/file_store.h"
#include "testing/other_program.h"
#include "testing/temp_home.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;

// The section line exactly as the store writes it when it creates a file, so expected files can be
// built from it.
const std::string kHeader = "[Software\\Quillbeck\\Gulpmaw]\n";

// storeFile is the path a store made without arguments must choose. FreshAccountReadsTheDefaults
// checks that the two agree, and other tests then mix both ways of making a store.
class FileStore : public testing::TempHome {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

// Directory order is unspecified, so the names go into a set that can be compared as a whole.
std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Waits for a child process to end and gives its exit status; 0 is success.
int exitStatusOf(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 128 plus the signal number, as in a shell: SIGKILL is 137. A
    // crash thus never looks like success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs body in a child process and gives its exit status; 0 is success.
template <typename Body>
int inChildProcess(Body body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // _exit ends the child without running the parent's exit handlers or flushing its copied
    // output buffers, which would repeat test output. The body's result must fit in 0 to 255 to
    // arrive whole.
    if (child == 0)
        ::_exit(body());
    return exitStatusOf(child);
}

// Runs each body in a child process of its own, all at the same time, and
// gives their exit statuses in order; -1 for one that could not start.
std::vector<int> inChildProcessesAtOnce(const std::vector<std::function<int()>>& bodies)
{
    std::vector<pid_t> children;
    // All children start before the first is waited for; waiting within this loop would run them
    // one after another.
    for (const auto& body : bodies) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body());
        // A failed fork is stored as -1 too, so that statuses keep the order of the bodies.
        children.push_back(child);
    }
    std::vector<int> statuses;
    for (const pid_t child : children)
        statuses.push_back(child < 0 ? -1 : exitStatusOf(child));
    return statuses;
}

TEST_F(FileStore, FreshAccountReadsTheDefaults)
{
    // There is no file yet, so each read must return the default of its own call; -1 and 0 show
    // that it is not a fixed value.
    FileSettingsStore store;
    EXPECT_EQ(store.filePath(), storeFile());
    EXPECT_EQ(readInteger(store, "SoundMode", -1), -1);
    EXPECT_EQ(readInteger(store, "FirstRun", 0), 0);
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 0);
    EXPECT_EQ(readInteger(store, "HiscoreB", 0), 0);
}

TEST_F(FileStore, HighScoreWrittenInOneCaseIsReadInAnotherAtTheNextStart)
{
    {
        FileSettingsStore store;
        writeInteger(store, "HiScoreA", 120);
        writeInteger(store, "HiScoreB", 4560);
    }
    // The first store is gone by now, so the values can only come from the file.
    FileSettingsStore nextRun;
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 120);
    EXPECT_EQ(readInteger(nextRun, "HiscoreB", 0), 4560);
    EXPECT_EQ(readInteger(nextRun, "HISCOREA", 0), 120);
    // The file keeps the spelling and the order in which the names were written, although reads
    // ignore letter case.
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=120\nHiScoreB=4560\n");
}

TEST_F(FileStore, WriteReplacesTheValueWhateverItsLetterCase)
{
    writeFile(storeFile(), kHeader + "hiscorea=5\nFirstRun=1\nHISCOREA=6\n");
    FileSettingsStore store;
    ASSERT_TRUE(store.writeValue("HiScoreA", "7"));
    // The first matching line is replaced where it stands and takes the new spelling; the second,
    // HISCOREA=6, is removed.
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=7\nFirstRun=1\n");
    EXPECT_EQ(store.readValue("hiscorea"), "7");
}

// The zoom's name has the last letter of the alphabet in it: a hand-edited
// "zoom=2" is the Zoom, and the menu's next choice replaces that line.
TEST_F(FileStore, HandEditedZoomInSmallLettersIsTheZoom)
{
    writeFile(storeFile(), kHeader + "zoom=2\n");
    FileSettingsStore store;
    EXPECT_EQ(storedZoom(store), 2);
    storeZoom(store, 3);
    EXPECT_EQ(readFile(storeFile()), kHeader + "Zoom=3\n");
}

TEST_F(FileStore, WriteKeepsEveryOtherValueAndEveryLineItDoesNotKnow)
{
    const std::string before = "; written by hand\n"
                               "[Other]\n"
                               "HiScoreA=999\n"
                               "\n"
                               + kHeader
                               + "SoundMode=1\n"
                               "this is no value\n"
                               "FirstRun=1\n"
                               "\n"
                               "[Later]\n"
                               "x=y\n";
    writeFile(storeFile(), before);
    FileSettingsStore store;
    ASSERT_TRUE(store.writeValue("HiScoreA", "30"));
    ASSERT_TRUE(store.writeValue("SoundMode", "0"));
    // SoundMode changes on its own line. HiScoreA is new to this section, so it goes after the
    // section's last line with text, ahead of the blank line. The 999 under [Other] belongs to
    // another section and is neither changed nor taken for the value.
    EXPECT_EQ(readFile(storeFile()), "; written by hand\n"
                                     "[Other]\n"
                                     "HiScoreA=999\n"
                                     "\n"
                                     + kHeader
                                     + "SoundMode=0\n"
                                     "this is no value\n"
                                     "FirstRun=1\n"
                                     "HiScoreA=30\n"
                                     "\n"
                                     "[Later]\n"
                                     "x=y\n");
    EXPECT_EQ(readInteger(store, "FirstRun", 0), 1);
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 30);
}

// The text after the equals sign and the number it must read as, where -1 is the default passed by
// the test.
struct StoredText {
    const char* text;
    int32_t expected;
};

class StoredTextReads : public testing::TempHome,
                        public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTextReads, AsTheNumberOrTheDefault)
{
    const fs::path file = dir_ / "Gulpmaw.ini";
    writeFile(file, kHeader + "HiscoreA=" + GetParam().text + "\n");
    FileSettingsStore store(file);
    EXPECT_EQ(readInteger(store, "HiScoreA", -1), GetParam().expected);
}

// A text counts as a whole or not at all: " 7 " loses its blanks and gives 7, but \"12x\" gives
// the default and not 12, and 99999999999 does not fit into 32 bits. \"-5\" shows that a negative
// number is told apart from the default.
INSTANTIATE_TEST_SUITE_P(Values, StoredTextReads,
                         ::testing::Values(StoredText{"abc", -1},
                                           StoredText{"-5", -5},
                                           StoredText{"12340", 12340},
                                           StoredText{"", -1},
                                           StoredText{" 7 ", 7},
                                           StoredText{"12x", -1},
                                           StoredText{"99999999999", -1}),
                         [](const auto& info) { return testing::textName(info.param.text); });

// A whole file as a user might leave it, with the number HiscoreA must read as, or -1 where the
// default is due.
struct HandEditedFile {
    const char* what;
    std::string text;
    int32_t expected;
};

class HandEditedFiles : public testing::TempHome,
                        public ::testing::WithParamInterface<HandEditedFile> {};

TEST_P(HandEditedFiles, ReadAsFarAsTheyMakeSense)
{
    const fs::path file = dir_ / "Gulpmaw.ini";
    writeFile(file, GetParam().text);
    FileSettingsStore store(file);
    EXPECT_EQ(readInteger(store, "HiscoreA", -1), GetParam().expected) << GetParam().what;
    // What a recording takes as the store at start reads as the logic reads it.
    const StoredValues values = store.values();
    const StoredValue* value = values.find("HISCOREA");
    // Compares presence as well as text. find gives a null pointer for an absent name, which
    // becomes nullopt here to match what readValue returns.
    EXPECT_EQ(value ? std::optional<std::string>(value->text) : std::nullopt, store.readValue("HiscoreA"))
        << GetParam().what;
}

// Blanks and letter case do not matter in section lines and names, but a value counts only below
// its own section line. A text one byte over the limit is treated as absent, not cut to fit.
INSTANTIATE_TEST_SUITE_P(
    Files, HandEditedFiles,
    ::testing::Values(
        HandEditedFile{"plain", kHeader + "HiscoreA=120\n", 120},
        HandEditedFile{"no final line end", kHeader + "HiscoreA=120", 120},
        HandEditedFile{"CR LF line ends", "[Software\\Quillbeck\\Gulpmaw]\r\nHiscoreA=120\r\n", 120},
        HandEditedFile{"blanks and other letter case",
                       "  [ software\\QUILLBECK\\gulpmaw ]  \n  hiscorea = 120\n", 120},
        HandEditedFile{"first of two lines wins", kHeader + "HiscoreA=1\nHISCOREA=2\n", 1},
        HandEditedFile{"value in another section", "[Other]\nHiscoreA=120\n", -1},
        HandEditedFile{"value before any section", "HiscoreA=120\n" + kHeader, -1},
        HandEditedFile{"commented out", kHeader + ";HiscoreA=120\n#HiscoreA=120\n", -1},
        HandEditedFile{"no equals sign", kHeader + "HiscoreA 120\n", -1},
        HandEditedFile{"text far too long",
                       kHeader + "HiscoreA=" + std::string(kMaxStoredValueBytes + 1, '1') + "\n",
                       -1},
        HandEditedFile{"empty file", "", -1}),
    [](const auto& info) { return testing::labelName(info.param.what); });

// A file of a hundred thousand names, within the size bound, is read in one
// pass; a name met again in another letter case keeps its first text.
TEST_F(FileStore, FileOfManyNamesIsReadWholeInItsOrder)
{
    constexpr int kNames = 100'000;
    std::string text = kHeader;
    for (int i = 0; i < kNames; ++i)
        text += "N" + std::to_string(i) + "=" + std::to_string(i % 10) + "\n";
    // N17 was stored as 17 % 10 = 7. This line must add no entry and leave that text alone, so the
    // size stays 100 000 and find still gives 7.
    text += "n17=again\n";
    // Over this bound the store would read defaults, and the test would no longer be about many
    // names.
    ASSERT_LE(text.size(), kMaxSettingsFileBytes);
    writeFile(storeFile(), text);
    FileSettingsStore store;
    const StoredValues values = store.values();
    // Must hold before the entries below are reached by index.
    ASSERT_EQ(values.size(), static_cast<size_t>(kNames));
    EXPECT_EQ(values[0].name, "N0");
    EXPECT_EQ(values[kNames - 1].name, "N" + std::to_string(kNames - 1));
    EXPECT_EQ(values.find("n17")->text, "7");
}

TEST_F(FileStore, GarbageFileReadsAsDefaultsAndIsKeptByAWrite)
{
    std::string garbage;
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>(random() % 256);
    // Lines that come close to meaning something: the section line lacks its closing bracket and
    // must not open the section, and the others have no name to store under.
    garbage += "\n[Software\\Quillbeck\\Gulpmaw\n=\n[]\n==1\n";
    writeFile(storeFile(), garbage);

    FileSettingsStore store;
    EXPECT_EQ(readInteger(store, "SoundMode", -1), -1);
    ASSERT_TRUE(store.writeValue("SoundMode", "1"));
    EXPECT_EQ(readInteger(store, "SoundMode", -1), 1);
    // The write may add text only after the garbage, which must stay in front byte for byte.
    EXPECT_EQ(readFile(storeFile()).substr(0, garbage.size()), garbage);
}

TEST_F(FileStore, OversizedFileReadsAsDefaultsAndIsNotReplaced)
{
    // The filler alone is as long as the limit, so the lines before it push the file over. The
    // value in front is well formed, which shows that an oversized file is not read in part.
    const std::string huge = kHeader + "HiscoreA=5\n" + std::string(kMaxSettingsFileBytes, '#');
    writeFile(storeFile(), huge);
    FileSettingsStore store;
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 0);
    // Writing would mean replacing contents the store has not read, so it has to be refused.
    EXPECT_FALSE(store.writeValue("HiScoreA", "6"));
    EXPECT_EQ(readFile(storeFile()), huge);
}

TEST_F(FileStore, UnreadableFileReadsAsDefaultsAndIsNotReplaced)
{
    if (runningAsRoot())
        GTEST_SKIP() << "file permissions do not bind root";
    writeFile(storeFile(), kHeader + "HiScoreA=5\n");
    fs::permissions(storeFile(), fs::perms::none);
    FileSettingsStore store;
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 0);
    EXPECT_FALSE(store.writeValue("SoundMode", "1"));
    // The test needs the permission back to look at the file itself.
    fs::permissions(storeFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=5\n");
}

TEST_F(FileStore, FolderWhereTheFileBelongsReadsAsDefaultsAndTakesNoWrite)
{
    fs::create_directories(storeFile());
    FileSettingsStore store;
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 0);
    EXPECT_FALSE(store.writeValue("HiScoreA", "5"));
    EXPECT_TRUE(fs::is_directory(storeFile()));
}

TEST_F(FileStore, ReadOnlyFolderRefusesTheWriteAndKeepsTheValues)
{
    if (runningAsRoot())
        GTEST_SKIP() << "folder permissions do not bind root";
    writeFile(storeFile(), kHeader + "HiScoreA=5\n");
    // The folder can be entered and listed, but nothing can be created in it. The file itself
    // stays writable, so a store that overwrote it in place would succeed and fail this test.
    fs::permissions(storeFile().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    FileSettingsStore store;
    EXPECT_FALSE(store.writeValue("HiScoreA", "6"));
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 5);
}

TEST_F(FileStore, FolderThatCannotBeMadeRefusesTheWrite)
{
    // A plain file stands where a folder of the path belongs, so creating that folder fails
    // whatever the permissions.
    writeFile(dir_ / "config" / "Quillbeck", "a file, not a folder");
    FileSettingsStore store;
    EXPECT_FALSE(store.writeValue("HiScoreA", "6"));
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 0);
}

TEST_F(FileStore, FullDiskRefusesTheWriteAndKeepsTheOldFile)
{
    const std::string before = kHeader + "HiScoreA=5\nHiScoreB=7\n";
    writeFile(storeFile(), before);
    // A file size limit fails the write as a full disk would, even for root.
    const int status = inChildProcess([this] {
        // By default the signal sent on passing the limit kills the process; ignored, it lets the
        // write fail with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Sixteen bytes are fewer than the 29 of the section line alone, so no complete file can
        // be written. Lowering the hard limit too is usually final for a process, one reason to do
        // it in a child.
        const rlimit limit{16, 16};
        // 2 stands for a limit that could not be set and 1 for a write that wrongly succeeded, so
        // the status tells them apart.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        FileSettingsStore store(storeFile());
        return store.writeValue("HiScoreA", "123456") ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(storeFile()), before);
    FileSettingsStore store;
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 5);
}

TEST_F(FileStore, RefusesNamesAndTextsThatWouldNotReadBack)
{
    FileSettingsStore store;
    ASSERT_TRUE(store.writeValue("HiScoreA", "5"));
    const std::string before = readFile(storeFile());
    // Each entry would come back changed or not at all: an equals sign would end the name early, a
    // bracket or semicolon would turn the line into a section or comment, a leading blank would be
    // trimmed, and a line break would start another line. The zero byte needs the explicit length
    // 2, or the string would end before it and be a valid \"1\".
    const std::pair<std::string, std::string> refused[] = {
        {"", "1"},
        {"Hi=ScoreA", "1"},
        {"[HiScoreA]", "1"},
        {";HiScoreA", "1"},
        {" HiScoreA", "1"},
        {"HiScore\nA", "1"},
        {"HiScoreA", "1\n[Other]"},
        {"HiScoreA", "1\r"},
        {"HiScoreA", std::string("1\0", 2)},
        {"HiScoreA", std::string(kMaxStoredValueBytes + 1, '1')},
        {std::string(kMaxStoredNameBytes + 1, 'n'), "1"},
    };
    for (const auto& [name, text] : refused)
        EXPECT_FALSE(store.writeValue(name, text)) << name;
    // A refusal must leave no trace, not even a rewritten file.
    EXPECT_EQ(readFile(storeFile()), before);
}

struct Location {
    const char* what;
    std::optional<std::string> xdgConfigHome; // relative to the test folder when not absolute
    fs::path expected;                        // relative to the test folder
};

class StoreLocation : public testing::TempHome,
                      public ::testing::WithParamInterface<Location> {};

// A value that begins with a slash is put below the test folder before it is set; others are set
// as they stand. So \"xdg\" reaches the store as a relative path, which it must ignore in favour
// of .config in the home folder.
TEST_P(StoreLocation, FollowsTheXdgConfigFolderElseHome)
{
    const Location& where = GetParam();
    if (!where.xdgConfigHome)
        ::unsetenv("XDG_CONFIG_HOME");
    else if (where.xdgConfigHome->starts_with("/"))
        ::setenv("XDG_CONFIG_HOME", (dir_.string() + *where.xdgConfigHome).c_str(), 1);
    else
        ::setenv("XDG_CONFIG_HOME", where.xdgConfigHome->c_str(), 1);
    EXPECT_EQ(FileSettingsStore::defaultFilePath(), dir_ / where.expected) << where.what;

    // Writing as well shows that the store uses the path it reports and makes the folders that are
    // not there yet.
    FileSettingsStore store;
    ASSERT_TRUE(store.writeValue("FirstRun", "1")) << where.what;
    EXPECT_TRUE(fs::is_regular_file(dir_ / where.expected)) << where.what;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, StoreLocation,
    ::testing::Values(
        Location{"XDG_CONFIG_HOME set", "/xdg", "xdg/Quillbeck/Gulpmaw.ini"},
        Location{"XDG_CONFIG_HOME unset", std::nullopt, "home/.config/Quillbeck/Gulpmaw.ini"},
        Location{"XDG_CONFIG_HOME empty", "", "home/.config/Quillbeck/Gulpmaw.ini"},
        Location{"XDG_CONFIG_HOME relative", "xdg", "home/.config/Quillbeck/Gulpmaw.ini"}),
    [](const auto& info) { return testing::labelName(info.param.what); });

TEST_F(FileStore, SeesValuesWrittenByAnotherProgram)
{
    // Two stores in one process stand for two programs. Neither may rely on what it read earlier:
    // mine has to see 40 and later 60, and its own write of HiScoreB must keep the other's
    // HiScoreA.
    FileSettingsStore mine;
    FileSettingsStore theirs;
    ASSERT_TRUE(theirs.writeValue("HiScoreA", "40"));
    EXPECT_EQ(readInteger(mine, "HiscoreA", 0), 40);
    ASSERT_TRUE(mine.writeValue("HiScoreB", "50"));
    ASSERT_TRUE(theirs.writeValue("HiScoreA", "60"));
    EXPECT_EQ(readInteger(mine, "HiscoreA", 0), 60);
    EXPECT_EQ(readInteger(mine, "HiscoreB", 0), 50);
}

TEST_F(FileStore, ConditionalWriteLooksAtTheFileAsAnotherProgramLeftIt)
{
    FileSettingsStore mine;
    FileSettingsStore theirs;
    // Mine sees 0 here. If it compared with this later on, instead of with the file, 30 would
    // overwrite the other's 80.
    EXPECT_EQ(readInteger(mine, "HiscoreB", 0), 0);
    ASSERT_TRUE(theirs.writeValue("HiscoreB", "80"));
    const std::string theirFile = readFile(storeFile());

    EXPECT_FALSE(writeIntegerIfHigher(mine, "HiScoreB", 30));
    // An equal score is not higher, so the file stays as it is, down to the spelling of the name.
    EXPECT_FALSE(writeIntegerIfHigher(mine, "HiScoreB", 80));
    EXPECT_EQ(readFile(storeFile()), theirFile);
    EXPECT_TRUE(writeIntegerIfHigher(mine, "HiScoreB", 90));
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreB=90\n");

    // A text that is no number cannot be beaten or kept, so 10 replaces it.
    writeFile(storeFile(), kHeader + "HiScoreA=lots\n");
    EXPECT_TRUE(writeIntegerIfHigher(mine, "HiScoreA", 10));
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=10\n");
}

TEST_F(FileStore, TwoProgramsRaisingOneHighScoreAtOnceEndWithTheHighest)
{
    constexpr int32_t kTop = 400;
    // Each raises the score step by step, one through the odd numbers, the
    // other through the even ones: a write that came between another's read
    // and write would leave 399 in the end.
    auto raiser = [this](int32_t first) {
        return [this, first] {
            FileSettingsStore store(storeFile());
            // The result is ignored because a raise that finds a higher score in the file is
            // rightly refused. The run from 1 ends at 399, the one from 2 at 400.
            for (int32_t score = first; score <= kTop; score += 2)
                writeIntegerIfHigher(store, "HiScoreA", score);
            // Raises that met the other's lock are kept until the program's close step.
            return store.finish(std::chrono::seconds(30)) ? 0 : 1;
        };
    };
    // The parentheses around the vector keep the macro from splitting the braces at the comma.
    EXPECT_EQ(inChildProcessesAtOnce({raiser(1), raiser(2)}), (std::vector<int>{0, 0}));
    FileSettingsStore store(storeFile());
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), kTop);
}

TEST_F(FileStore, TwoProgramsWritingAtOnceLoseNoneOfEachOthersValues)
{
    constexpr int kValuesEach = 60;
    // The programs use separate names, A0 to A59 and B0 to B59. A write based on an outdated
    // reading of the file would drop lines the other had just added.
    auto writer = [this](char program) {
        return [this, program] {
            FileSettingsStore store(storeFile());
            for (int i = 0; i < kValuesEach; ++i) {
                if (!store.writeValue(program + std::to_string(i), std::to_string(i)))
                    return 1;
            }
            // Writes that met the other's lock are kept until the program's close step.
            return store.finish(std::chrono::seconds(30)) ? 0 : 1;
        };
    };
    EXPECT_EQ(inChildProcessesAtOnce({writer('A'), writer('B')}), (std::vector<int>{0, 0}));

    FileSettingsStore store(storeFile());
    // All 120 values have to be there, whichever program wrote last.
    for (const char program : {'A', 'B'}) {
        for (int i = 0; i < kValuesEach; ++i)
            EXPECT_EQ(readInteger(store, program + std::to_string(i), -1), i) << program << i;
    }
}

TEST_F(FileStore, ProgramKilledWhileWritingLeavesAWholeFile)
{
    FileSettingsStore store(storeFile());
    // HiScoreB is never written again while the children run, so its 42 must survive each kill;
    // HiScoreA is the value they keep changing.
    ASSERT_TRUE(store.writeValue("HiScoreB", "42"));
    ASSERT_TRUE(store.writeValue("HiScoreA", "0"));

    std::mt19937 random(11);
    int32_t lastSeen = 0;
    // The counter hides the function of the same name, which is why the call below is written
    // ::kill.
    for (int kill = 0; kill < 1000; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileSettingsStore writer(storeFile());
            // Counting goes on from the stored score and has no end; only the kill stops the
            // child. The score can therefore not fall from one round to the next, which the
            // comparison with lastSeen relies on.
            for (int32_t score = readInteger(writer, "HiscoreA", 0) + 1;; ++score)
                writeInteger(writer, "HiScoreA", score);
        }
        // A random wait below 3 ms lets the kills hit different moments, before, during and
        // between writes.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The raw file is examined right after the kill, before another store can write and tidy
        // up.
        const std::string text = readFile(storeFile());
        ASSERT_EQ(findStoredValue(text, "HiscoreB"), "42") << "after kill " << kill << ":\n" << text;
        const std::optional<std::string> score = findStoredValue(text, "HiscoreA");
        ASSERT_TRUE(score && parseStoredInteger(*score)) << "after kill " << kill << ":\n" << text;
        EXPECT_GE(*parseStoredInteger(*score), lastSeen);
        lastSeen = *parseStoredInteger(*score);
    }

    // What the killed writes left half made goes with the next write.
    ASSERT_TRUE(store.writeValue("HiScoreA", "0"));
    // The lock file stays beside the settings, but no other leftover may.
    EXPECT_EQ(entriesOf(storeFile().parent_path()), (std::set<std::string>{"Gulpmaw.ini", "Gulpmaw.ini.lock"}));
}

struct KeptWriteLanding {
    const char* what;
    // Once the lock is free: what makes the kept writes land; true when it says they did.
    std::function<bool(FileSettingsStore&)> land;
};

class WriteMeetingATakenLock : public testing::TempHome,
                               public ::testing::WithParamInterface<KeptWriteLanding> {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

TEST_P(WriteMeetingATakenLock, ReturnsAtOnceIsReadBackAndLandsOnceTheLockIsFree)
{
    const std::string before = kHeader + "HiScoreA=5\nFirstRun=1\n";
    writeFile(storeFile(), before);
    // The lock file is named after the settings file with .lock added. It must be held before the
    // store's first write, or that write would land directly.
    testing::OtherProgramHoldingTheLock other(storeFile().string() + ".lock");
    ASSERT_TRUE(other.held());

    FileSettingsStore store(storeFile());
    int waitingCalls = 0;
    store.setWaitingHandler([&waitingCalls] { ++waitingCalls; });
    // True means that the write was accepted, not that it is on disk; pending tells the
    // difference.
    ASSERT_TRUE(store.writeValue("HiScoreA", "90"));
    // Had the write waited for the lock, the other program would have let go
    // and the value would be in the file by now.
    EXPECT_EQ(readFile(storeFile()), before);
    EXPECT_TRUE(store.pending());
    EXPECT_GE(waitingCalls, 1);
    // Reads see kept writes ahead of the file, again whatever the letter case.
    EXPECT_EQ(store.readValue("hiscorea"), "90");
    ASSERT_TRUE(store.writeValue("HISCOREA", "95"));
    ASSERT_TRUE(store.writeValue("SoundMode", "1"));
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 95);
    EXPECT_EQ(readInteger(store, "SoundMode", -1), 1);
    // With the lock still taken a retry changes nothing, and the writes stay kept.
    EXPECT_FALSE(store.retry());
    EXPECT_EQ(readFile(storeFile()), before);

    other.release();
    EXPECT_TRUE(GetParam().land(store)) << GetParam().what;
    EXPECT_FALSE(store.pending());
    // The later write of the name replaced the kept one, in its letter case.
    EXPECT_EQ(readFile(storeFile()), kHeader + "HISCOREA=95\nFirstRun=1\nSoundMode=1\n");
    FileSettingsStore nextRun(storeFile());
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 95);
}

// The second landing writes FirstRun=1, which the file already says, so one expected text serves
// all three.
INSTANTIATE_TEST_SUITE_P(
    Landings, WriteMeetingATakenLock,
    ::testing::Values(KeptWriteLanding{"retried", [](FileSettingsStore& store) { return store.retry(); }},
                      KeptWriteLanding{"with the next write",
                                       [](FileSettingsStore& store) { return store.writeValue("FirstRun", "1"); }},
                      KeptWriteLanding{"at the close step",
                                       [](FileSettingsStore& store) {
                                           return store.finish(std::chrono::seconds(30));
                                       }}),
    [](const auto& info) { return testing::labelName(info.param.what); });

// A high score kept while the other copy holds the lock is held against the
// file as that copy leaves it, and against the writes kept before it.
TEST_F(FileStore, KeptHighScoreIsCheckedWhenItLands)
{
    writeFile(storeFile(), kHeader + "HiScoreA=5\nHiScoreB=5\n");
    FileSettingsStore store(storeFile());
    testing::OtherProgramHoldingTheLock other(storeFile().string() + ".lock");
    ASSERT_TRUE(other.held());
    // 30 beats the 5 in the file, so the raise is accepted and kept for both games.
    EXPECT_TRUE(writeIntegerIfHigher(store, "HiScoreA", 30));
    EXPECT_TRUE(writeIntegerIfHigher(store, "HiScoreB", 30));
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 30);
    // Meanwhile the other copy stores higher scores, and this one's Reset
    // Hiscores clears Game B's.
    writeFile(storeFile(), kHeader + "HiScoreA=80\nHiScoreB=80\n");
    // An unconditional write: kept after the raise to 30, it replaces that score whatever the file
    // holds.
    writeInteger(store, "HiScoreB", 0);
    // Judged against the kept 0 and not the 80 in the file, so 20 counts as higher.
    EXPECT_TRUE(writeIntegerIfHigher(store, "HiScoreB", 20));
    // The kept 30 no longer beats the file, so the read gives 80 even before the write lands.
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 80);
    EXPECT_EQ(readInteger(store, "HiscoreB", 0), 20);

    other.release();
    EXPECT_TRUE(store.retry());
    // Landing repeats the checks in order: 30 loses to 80 for A, while B goes to 0 and then to 20.
    EXPECT_EQ(readFile(storeFile()), kHeader + "HiScoreA=80\nHiScoreB=20\n");
}

TEST_F(FileStore, CloseStepGivesUpOnALockThatStaysTaken)
{
    // No settings file is written first, so the folder for the lock file has to be made here.
    fs::create_directories(storeFile().parent_path());
    testing::OtherProgramHoldingTheLock other(storeFile().string() + ".lock");
    ASSERT_TRUE(other.held());
    FileSettingsStore store(storeFile());
    ASSERT_TRUE(store.writeValue("HiScoreA", "90"));
    EXPECT_FALSE(store.finish(std::chrono::milliseconds(50)));
    // After the failed close step this store still reads its kept 90, but a new one finds nothing,
    // since the value never reached the disk.
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 90);
    FileSettingsStore nextRun(storeFile());
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 0);
}

TEST_F(FileStore, RefusedWriteDropsTheWritesKeptBeforeIt)
{
    writeFile(storeFile(), kHeader + "HiScoreA=5\n");
    FileSettingsStore store(storeFile());
    {
        // The helper lives only in this block. The lock is free afterwards, but HiScoreA stays
        // kept because nothing has retried it yet.
        testing::OtherProgramHoldingTheLock other(storeFile().string() + ".lock");
        ASSERT_TRUE(other.held());
        ASSERT_TRUE(store.writeValue("HiScoreA", "90"));
    }
    // The folder stays writable, so a new file could still be moved over this one. The refusal has
    // to come from the file's own mode.
    fs::permissions(storeFile(), fs::perms::owner_read);
    EXPECT_FALSE(store.writeValue("SoundMode", "1"));
    EXPECT_FALSE(store.pending());
    // The refused SoundMode takes the accepted 90 with it, and reads fall back to the file's 5.
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), 5);
}

// targetExists chooses between a link to a real file and one that leads nowhere; creating a link
// does not need its target.
struct LinkedFile {
    const char* what;
    bool targetExists;
};

class LinkedSettingsFile : public testing::TempHome, public ::testing::WithParamInterface<LinkedFile> {
protected:
    fs::path storeFile() const { return dir_ / "config" / "Quillbeck" / "Gulpmaw.ini"; }
};

// A settings file kept elsewhere and linked to, as dotfile managers do, is
// read through the link; a write is refused rather than replace the user's
// link with a file of ours, or write to wherever the link leads.
TEST_P(LinkedSettingsFile, IsReadThroughTheLinkAndNeverReplaced)
{
    const fs::path target = dir_ / "dotfiles" / "Gulpmaw.ini";
    fs::create_directories(target.parent_path());
    const std::string stored = kHeader + "HiScoreA=120\n";
    if (GetParam().targetExists)
        writeFile(target, stored);
    fs::create_directories(storeFile().parent_path());
    fs::create_symlink(target, storeFile());

    FileSettingsStore store(storeFile());
    EXPECT_EQ(readInteger(store, "HiscoreA", 0), GetParam().targetExists ? 120 : 0);
    EXPECT_FALSE(store.writeValue("HiScoreA", "130"));
    // The refusal is final: nothing is kept to be tried again later.
    EXPECT_FALSE(store.pending());

    // Must hold before the next line, because read_symlink throws on anything that is not a link.
    ASSERT_TRUE(fs::is_symlink(storeFile()));
    EXPECT_EQ(fs::read_symlink(storeFile()), target);
    // The store may leave nothing beside the target, neither a lock file nor a file created
    // through a link to nothing.
    EXPECT_EQ(entriesOf(target.parent_path()),
              GetParam().targetExists ? std::set<std::string>{"Gulpmaw.ini"} : std::set<std::string>{});
    if (GetParam().targetExists) {
        EXPECT_EQ(readFile(target), stored);
    }
    // The lock file shows that the lock was opened before the link was refused; no half-made file
    // remains.
    EXPECT_EQ(entriesOf(storeFile().parent_path()), (std::set<std::string>{"Gulpmaw.ini", "Gulpmaw.ini.lock"}));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSettingsFile,
                         ::testing::Values(LinkedFile{"to a file", true}, LinkedFile{"to nothing", false}),
                         [](const auto& info) { return testing::labelName(info.param.what); });

} // namespace
} // namespace chompalot
