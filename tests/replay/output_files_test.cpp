#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "session/recording_file.h"
#include "session/trace_file.h"

namespace {

using namespace chompalot;
namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "chompalot-output-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// What was appended reaches NAME.part at the first flush a second after the
// last, and at the end the file, with its end line, replaces a link at NAME
// instead of writing through it.
TEST_F(OutputFiles, ARecordingGrowsInItsPartAndReplacesALinkAtItsName)
{
    std::ofstream(dir / "elsewhere") << "kept\n";
    fs::create_symlink(dir / "elsewhere", dir / "game.script");
    std::string why;
    auto file = session::RecordingFile::create(dir / "game.script", why);
    ASSERT_NE(file, nullptr) << why;
    ASSERT_TRUE(file->rewrite("clock 2026-01-01T00:00:00.000Z\n"));
    file->append("at 5 play\n");
    file->flushIfDue(100'000);
    EXPECT_EQ(readAll(dir / "game.script.part"), "clock 2026-01-01T00:00:00.000Z\nat 5 play\n");
    file->append("at 9 close\n");
    file->flushIfDue(100'500);
    EXPECT_EQ(readAll(dir / "game.script.part"), "clock 2026-01-01T00:00:00.000Z\nat 5 play\n");
    ASSERT_TRUE(file->finish("end 9\n", why)) << why;
    EXPECT_FALSE(fs::is_symlink(dir / "game.script"));
    EXPECT_EQ(readAll(dir / "game.script"), "clock 2026-01-01T00:00:00.000Z\nat 5 play\nat 9 close\nend 9\n");
    EXPECT_FALSE(fs::exists(dir / "game.script.part"));
    EXPECT_EQ(readAll(dir / "elsewhere"), "kept\n");
}

// A reader who never reads holds nothing up: past 8 MiB waiting the trace is
// cut, once, and writing goes on returning at once.
TEST_F(OutputFiles, ATraceNobodyReadsIsCutInsteadOfBlocking)
{
    // As the program does: a broken pipe is a failed write, not the end.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    int failures = 0;
    {
        session::TraceFile trace(ends[1]);
        trace.onFailure([&](const std::string&) { ++failures; });
        const std::string line(1000, 'x');
        for (int i = 0; i < 10'000; ++i) {
            std::string text = line;
            trace.write(text);
        }
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(trace.finish(std::chrono::milliseconds(50)));
    }
    EXPECT_EQ(failures, 1);
    ::close(ends[0]);
}

// Read to its end, the trace is whole.
TEST_F(OutputFiles, ATraceReadToItsEndIsWhole)
{
    std::string why;
    auto trace = session::TraceFile::open(dir / "game.trace", dir, why);
    ASSERT_NE(trace, nullptr) << why;
    std::string text = "0 start |\n";
    trace->write(text);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(trace->finish(std::chrono::milliseconds(5000)));
    EXPECT_EQ(readAll(dir / "game.trace"), "0 start |\n");
}

// A link to a regular file is followed only within the start folder.
TEST_F(OutputFiles, ATraceFollowsALinkToAFileOnlyWithinTheStartFolder)
{
    fs::create_directory(dir / "start");
    std::ofstream(dir / "outside") << "kept\n";
    std::ofstream(dir / "start" / "inside") << "old\n";
    fs::create_symlink(dir / "outside", dir / "start" / "out.trace");
    fs::create_symlink(dir / "start" / "inside", dir / "start" / "in.trace");
    std::string why;
    EXPECT_EQ(session::TraceFile::open(dir / "start" / "out.trace", dir / "start", why), nullptr);
    EXPECT_EQ(readAll(dir / "outside"), "kept\n");
    auto inside = session::TraceFile::open(dir / "start" / "in.trace", dir / "start", why);
    ASSERT_NE(inside, nullptr) << why;
    EXPECT_TRUE(inside->finish(std::chrono::milliseconds(5000)));
    EXPECT_EQ(readAll(dir / "start" / "inside"), "");
}

} // namespace
