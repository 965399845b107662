// The replay tool itself on input it must refuse: one short line on standard
// error that names the input and shows what is wrong, safe for a terminal,
// nothing on standard output, exit status 2.
#include <gtest/gtest.h>

#include "session/script_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The status stays -1 when the tool could not be started or did not exit by itself, for instance
// after a signal, so such a run never passes for an exit with 2.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the tool is started. They are written by length, NUL bytes included.
void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the tool on one argument, with standard input from a file.
ToolRun runTool(const fs::path& dir, const std::string& argument, const std::string& input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // O_TRUNC clears what the previous run left, since all runs in a folder share the files "out"
    // and "err".
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string tool = CHOMPALOT_REPLAY_TOOL;
    // posix_spawn wants pointers to non-const char but does not change the strings. The list
    // starts with the tool's own path and must end with a null pointer.
    char* const argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        // Waiting comes before the output files are read; otherwise they could still be
        // incomplete.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readAll(dir / "out");
    run.err = readAll(dir / "err");
    return run;
}

// The input is a function because the table is built before the test has made its temporary
// folder; it runs once the folder is known.
struct Refusal {
    const char* what;
    // Lays out the input in the folder; gives the tool's argument and the
    // file its standard input comes from.
    std::function<std::pair<std::string, std::string>(const fs::path&)> input;
    // The line on standard error, after the argument as shown.
    std::string message;
};

// Every call overwrites the same bad.script, and standard input is empty.
std::pair<std::string, std::string> scriptFile(const fs::path& dir, const std::string& text)
{
    writeFile(dir / "bad.script", text);
    return {(dir / "bad.script").string(), "/dev/null"};
}

// Must stand before kRefusals, whose rows copy it: objects in one source file are initialized in
// order of definition.
const std::string kTooLong = ": longer than 64 MiB, more than any script\n";

// The cut counts bytes of the input before escaping: 79 y and the four bytes of "\x1b[2J" make 83,
// and the 80th, the escape byte, is still shown whole as \x1b. In the last row the valid letter
// \xc3\xa9 passes unchanged, the other non-ASCII bytes are escaped one by one, and backslash and
// quote each get a backslash. The NUL row needs the s suffix, as a plain literal would end at the
// NUL.
const Refusal kRefusals[] = {
    {"an unknown event on the second line",
     [](const fs::path& d) { return scriptFile(d, "at 0 play\nat 5 fly away\nend 10\n"); },
     ":2: unknown event 'fly'\n"},
    {"a folder", [](const fs::path& d) { return std::pair{d.string(), "/dev/null"s}; }, ": a folder, not a script\n"},
    {"a file that is not there", [](const fs::path& d) { return std::pair{(d / "none").string(), "/dev/null"s}; },
     ": cannot open the script (No such file or directory)\n"},
    {"a device without end", [](const fs::path&) { return std::pair{"/dev/zero"s, "/dev/null"s}; }, kTooLong},
    {"standard input without end", [](const fs::path&) { return std::pair{"-"s, "/dev/zero"s}; }, kTooLong},
    {"a line of 100 MB",
     [](const fs::path& d) {
         // No newline is written, so the 100 MiB are a single line, built from one 1 MiB block to
         // keep the test's own memory small. The stream is closed on return, before the tool runs.
         std::ofstream out(d / "long.script", std::ios::binary);
         const std::string mebibyte(1 << 20, 'a');
         for (int i = 0; i < 100; ++i)
             out << mebibyte;
         return std::pair{(d / "long.script").string(), "/dev/null"s};
     },
     kTooLong},
    {"a field of a million characters",
     [](const fs::path& d) { return scriptFile(d, "at 0 " + std::string(1'000'000, 'x') + "\nend 1\n"); },
     ":1: unknown event '" + std::string(80, 'x') + "'... (cut: the first 80 of 1000000 characters)\n"},
    {"a field cut in the middle of an escape",
     [](const fs::path& d) { return scriptFile(d, "nosample " + std::string(79, 'y') + "\x1b[2J\nend 1\n"); },
     ":1: unknown sample '" + std::string(79, 'y') + "\\x1b'... (cut: the first 80 of 83 characters)\n"},
    {"terminal escape sequences",
     [](const fs::path& d) { return scriptFile(d, "local \x1b]0;owned\x07\x1b[2J\nend 1\n"); },
     ":1: bad local offset '\\x1b]0;owned\\x07\\x1b[2J'\n"},
    {"a NUL byte", [](const fs::path& d) { return scriptFile(d, "at 0 pl\0ay\nend 1\n"s); },
     ":1: unknown event 'pl\\x00ay'\n"},
    {"bytes that are no UTF-8, a C1 control and a reversal",
     [](const fs::path& d) { return scriptFile(d, "clock \xc2\x9b\xff\xe2\x80\xae\xc3\xa9\\'\nend 1\n"); },
     ":1: bad clock '\\xc2\\x9b\\xff\\xe2\\x80\\xae\xc3\xa9\\\\\\''\n"},
};

// The bound is above the largest script taken: one of exactly 64 MiB is read
// whole, one byte more is not.
TEST(ScriptFile, AScriptOfExactlyTheBoundIsRead)
{
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // folder's real name.
    std::string pattern = (fs::temp_directory_path() / "chompalot-bound-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "bound.script";
    std::string text(chompalot::session::kMaxScriptBytes, '#');
    // Six characters replace six, so the size stays exactly at the bound; what follows the end
    // line is one long comment.
    text.replace(0, 6, "end 1\n");
    text.back() = '\n';
    writeFile(file, text);
    std::string why;
    const auto read = chompalot::session::readScriptFile(file.string(), why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(read->size(), chompalot::session::kMaxScriptBytes);
    writeFile(file, text + "\n");
    EXPECT_FALSE(chompalot::session::readScriptFile(file.string(), why).has_value());
    fs::remove_all(pattern);
}

TEST(ReplayTool, RefusesWithOneShortEscapedLine)
{
    std::string pattern = (fs::temp_directory_path() / "chompalot-replay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        const auto [argument, input] = refusal.input(dir);
        const ToolRun run = runTool(dir, argument, input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so a second line or a raw control byte would
        // fail here.
        EXPECT_EQ(run.err, argument + refusal.message);
        // Frees the 100 MiB as soon as its case is done; for the other cases there is no such
        // file, which is no error.
        fs::remove(dir / "long.script");
    }
    // The argument is shown as safely as what the script holds.
    const fs::path named = dir / "bad\x1b[31m.script";
    writeFile(named, "end 1\nend 2\n");
    const ToolRun run = runTool(dir, named.string(), "/dev/null");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, (dir / "bad").string() + "\\x1b[31m.script:2: directive after end\n");
    fs::remove_all(dir);
}

} // namespace
