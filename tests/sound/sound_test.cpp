/*
 * Drives the sound engine with SDL's dummy and disk drivers, with a driver name that does not
 * exist and with libraries that cannot be used. The fixture gives each test a temporary folder and
 * selects the driver through the environment, so a test that wants another driver has to name it
 * before engine.init. Loading must decide the same with or without a device, which is why the
 * damaged files and the length limits run under several settings. One test records the mix to a
 * file and tells sound from silence by its bytes.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sound/sdl_sound_engine.h"
#include "testing/wave_file.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace chompalot::test_waves;

// The environment belongs to the whole process and TearDown does not restore it, so SetUp sets
// each variable again, the driver included.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "chompalot-sound-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so the string must be writable and names the
        // real folder only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ::setenv("HOME", dir_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        useDriver("dummy");
        ::unsetenv("SDL_WAVE_TRUNCATION");
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "mix.raw").c_str(), 1);
        write("Start.wav", waveFile(2205));
    }

    void TearDown() override
    {
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void useDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    void write(const char* name, const std::string& bytes) const
    {
        // The stream closes at the end of the function, so the bytes are in the file before a test
        // hands its path to the engine.
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir_;
};

TEST_F(SoundEngineTest, PlaysThroughTheDummyDeviceInTheGamesCallOrder)
{
    SdlSoundEngine engine;
    engine.init(22050, 64, 0);
    EXPECT_TRUE(engine.deviceOpen());
    engine.setOutput(1);
    EXPECT_TRUE(engine.deviceOpen());
    ASSERT_TRUE(engine.load(Sample::Start, path("Start.wav")));
    EXPECT_TRUE(engine.holds(Sample::Start));
    EXPECT_FALSE(engine.holds(Sample::Shoot));

    engine.play(Sample::Start);
    engine.play(Sample::Start);
    // Nothing was loaded into this slot; playing it must be harmless.
    engine.play(Sample::Shoot);
    engine.stopAll();

    // A change of output must carry the loaded sample over, so Start is checked and played again
    // without a second load.
    engine.setOutput(2);
    EXPECT_TRUE(engine.deviceOpen());
    EXPECT_TRUE(engine.holds(Sample::Start));
    engine.play(Sample::Start);

    // Only Start holds a sample, so this also frees four empty slots.
    for (const Sample slot : {Sample::Start, Sample::Shoot, Sample::Enemy, Sample::Miss, Sample::Over})
        engine.free(slot);
    EXPECT_FALSE(engine.holds(Sample::Start));
    engine.play(Sample::Start);
    engine.close();
    EXPECT_FALSE(engine.deviceOpen());
}

TEST_F(SoundEngineTest, EveryOperationBeforeInitAndAfterCloseDoesNothing)
{
    SdlSoundEngine engine;
    // Run once before init and once after close, so both states are held to the same results:
    // loads are refused, nothing is held and no device is open.
    auto everything = [&] {
        engine.setOutput(1);
        engine.setOutput(2);
        EXPECT_FALSE(engine.load(Sample::Start, path("Start.wav")));
        EXPECT_FALSE(engine.holds(Sample::Start));
        engine.play(Sample::Start);
        engine.stopAll();
        engine.free(Sample::Start);
        engine.free(Sample::Over);
        EXPECT_FALSE(engine.deviceOpen());
    };
    everything();
    // Closing must work without an init before it, and twice in a row.
    engine.close();
    engine.close();

    engine.init(22050, 64, 0);
    ASSERT_TRUE(engine.load(Sample::Start, path("Start.wav")));
    engine.close();
    EXPECT_FALSE(engine.holds(Sample::Start));
    everything();
    engine.close();
}

// One way to put something unloadable at a path. The caller makes sure that the parent folder
// exists and that nothing is at the path yet.
struct BadFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

void bytesAt(const fs::path& file, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

const std::vector<BadFile>& badFiles()
{
    // Built once, at the first call, and shared by the tests with and without usable libraries.
    // The FIFO has no writer, so a load that opened it in blocking mode to read would hang the
    // test.
    static const std::vector<BadFile> files = {
        {"missing", [](const fs::path&) {}},
        {"empty", [](const fs::path& f) { bytesAt(f, ""); }},
        {"data cut short", [](const fs::path& f) { bytesAt(f, waveFile(10, 2205)); }},
        {"cut inside the header", [](const fs::path& f) { bytesAt(f, waveFile(2205).substr(0, 20)); }},
        {"no data chunk", [](const fs::path& f) { bytesAt(f, waveFile(2205).substr(0, 36)); }},
        {"a WAVE header on noise",
         [](const fs::path& f) {
             // The first 12 bytes of a WAVE file are the RIFF tag, the size and the WAVE tag, so
             // the noise begins where the first chunk should.
             std::string noise = waveFile(2205).substr(0, 12);
             // A fixed pattern, the same on each run: the bytes start 7, 138, 13, since 2 * 131 +
             // 7 = 269 wraps to 13.
             for (int i = 0; i < 400; ++i)
                 noise += static_cast<char>(i * 131 + 7);
             bytesAt(f, noise);
         }},
        {"text", [](const fs::path& f) { bytesAt(f, "Start.wav is where the start sound goes.\n"); }},
        {"another format", [](const fs::path& f) { bytesAt(f, "OggS" + std::string(200, '\x01')); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
        {"larger than any sound",
         [](const fs::path& f) {
             // The same bytes load well as Start.wav. Growing the file to one byte over the limit
             // leaves its beginning valid, so the size has to be the reason for the refusal.
             bytesAt(f, waveFile(2205));
             fs::resize_file(f, kMaxSoundFileBytes + 1);
         }},
        // 4 MB at 100 Hz would be 40000 s, gigabytes once converted to the
        // mixer's rate: only its header may be looked at.
        {"a small file of a long sound", [](const fs::path& f) { bytesAt(f, eightBitWave(100, 4'000'000)); }},
        {"a frame longer than ten seconds", [](const fs::path& f) { bytesAt(f, eightBitWave(100, 1001)); }},
    };
    return files;
}

TEST_F(SoundEngineTest, DamagedOrForeignFilesLoadAsAbsentSamples)
{
    for (const char* driver : {"dummy", "no-such-driver"}) {
        useDriver(driver);
        SdlSoundEngine engine;
        engine.init(22050, 64, 0);
        engine.setOutput(1);
        for (const BadFile& bad : badFiles()) {
            SCOPED_TRACE(std::string(driver) + ", " + bad.what);
            const fs::path file = dir_ / "SOUND" / "Start.wav";
            // The folder is made anew for each case because create_directory and mkfifo need a
            // free path, and a former case may have left a file, a folder or a FIFO there.
            fs::remove_all(file.parent_path());
            fs::create_directory(file.parent_path());
            bad.make(file);

            // A good sample goes into the slot first, so the failed load must also empty it;
            // otherwise the old sound would still be held and played.
            ASSERT_TRUE(engine.load(Sample::Start, path("Start.wav")));
            EXPECT_FALSE(engine.load(Sample::Start, file.string()));
            EXPECT_FALSE(engine.holds(Sample::Start));
            engine.play(Sample::Start);
        }
        engine.close();
    }
}

TEST_F(SoundEngineTest, DriverThatDoesNotExistLeavesASilentEngineThatStillLoads)
{
    useDriver("no-such-driver");
    SdlSoundEngine engine;
    engine.init(22050, 64, 0);
    EXPECT_FALSE(engine.deviceOpen());
    engine.setOutput(1);
    engine.setOutput(2);
    EXPECT_FALSE(engine.deviceOpen());
    // After init, loading and holding samples do not depend on a device; only the playing is
    // silent.
    EXPECT_TRUE(engine.load(Sample::Start, path("Start.wav")));
    EXPECT_TRUE(engine.holds(Sample::Start));
    engine.play(Sample::Start);
    engine.stopAll();
    engine.free(Sample::Start);
    engine.close();
}

struct SoundLength {
    uint32_t rate;
    uint32_t frames;
    bool loads;
};

// Ten seconds is the longest sound a sample may hold, whatever the rate, and
// ten seconds of 192 kHz stereo the most samples; with no SDL2 at all the
// header alone decides the same.
TEST_F(SoundEngineTest, SoundsOfUpToTenSecondsLoadAtAnyRate)
{
    // Lengths come in pairs, the longest that loads and one frame more: 8000 Hz for ten seconds is
    // 80 000 frames, so 80 001 is refused. At 768 kHz the limit on samples is met first: 192 000 *
    // 2 * 10 = 3 840 000.
    const SoundLength lengths[] = {
        {100, 1000, true},       {100, 1001, false},     {8000, 80'000, true},   {8000, 80'001, false},
        {22050, 220'500, true},  {22050, 220'501, false}, {48000, 480'000, true}, {48000, 480'001, false},
        // Five seconds at 768 kHz are as many samples as ten of 192 kHz
        // stereo, the most a sample may convert.
        {768'000, 3'840'000, true}, {768'000, 3'840'001, false},
    };
    const SdlLibraryNames present;
    const struct {
        const char* what;
        const char* driver;
        SdlLibraryNames libraries;
    } settings[] = {
        {"a device", "dummy", present},
        {"no device", "no-such-driver", present},
        {"no SDL", "dummy", {"libchompalot-absent.so.0", present.mixer}},
    };
    for (const auto& setting : settings) {
        useDriver(setting.driver);
        // The engine takes the names of the libraries to open, which lets a name that no library
        // has play the part of a system without SDL.
        SdlSoundEngine engine(setting.libraries);
        engine.init(22050, 64, 0);
        for (const SoundLength& length : lengths) {
            SCOPED_TRACE(std::string(setting.what) + ", " + std::to_string(length.frames) + " frames at " +
                         std::to_string(length.rate) + " Hz");
            write("Long.wav", eightBitWave(length.rate, length.frames));
            EXPECT_EQ(engine.load(Sample::Over, path("Long.wav")), length.loads);
            // The slot is used again for each length, so a refused length must also clear what the
            // one before it left there.
            EXPECT_EQ(engine.holds(Sample::Over), length.loads);
        }
        engine.close();
    }
}

struct MissingLibrary {
    const char* what;
    SdlLibraryNames names;
};

TEST_F(SoundEngineTest, MissingLibrariesLeaveASilentEngineThatStillLoads)
{
    const SdlLibraryNames present;
    const std::string absent = "libchompalot-absent.so.0";
    // Covers both ways a library can fail: it cannot be opened at all, or it opens but lacks the
    // functions looked up in it, as with SDL in the mixer's place or the maths library in SDL's.
    const MissingLibrary cases[] = {
        {"no mixer", {present.sdl, absent}},
        {"a mixer without its functions", {present.sdl, present.sdl}},
        {"no SDL", {absent, present.mixer}},
        {"an SDL without its functions", {"libm.so.6", present.mixer}},
    };
    for (const MissingLibrary& missing : cases) {
        SCOPED_TRACE(missing.what);
        SdlSoundEngine engine(missing.names);
        engine.init(22050, 64, 0);
        engine.setOutput(1);
        engine.setOutput(2);
        EXPECT_FALSE(engine.deviceOpen());
        ASSERT_TRUE(engine.load(Sample::Start, path("Start.wav")));
        EXPECT_TRUE(engine.holds(Sample::Start));
        engine.play(Sample::Start);
        engine.stopAll();
        for (const BadFile& bad : badFiles()) {
            SCOPED_TRACE(bad.what);
            const fs::path file = dir_ / "SOUND" / "Shoot.wav";
            fs::remove_all(file.parent_path());
            fs::create_directory(file.parent_path());
            bad.make(file);
            EXPECT_FALSE(engine.load(Sample::Shoot, file.string()));
            EXPECT_FALSE(engine.holds(Sample::Shoot));
            engine.play(Sample::Shoot);
        }
        engine.free(Sample::Start);
        EXPECT_FALSE(engine.holds(Sample::Start));
        engine.close();
        // A silent engine still follows init and close: after close it loads no more, though the
        // same file loaded above.
        EXPECT_FALSE(engine.load(Sample::Start, path("Start.wav")));
    }
}

std::uintmax_t sizeOf(const fs::path& file)
{
    std::error_code ignored;
    // On failure file_size returns the largest value. Turned into 0, a recording the driver has
    // not created yet counts as empty; left as it is, it would end the wait at once.
    const std::uintmax_t size = fs::file_size(file, ignored);
    return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
}

// The disk driver writes the mix as it goes, in real time.
std::uintmax_t waitForRecording(const fs::path& file, std::uintmax_t bytes)
{
    // The deadline keeps a stalled driver from hanging the test. The result may then be smaller
    // than asked for, so callers must check it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (sizeOf(file) < bytes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return sizeOf(file);
}

// Looks at bytes from up to but not including to; both must lie within mix. Zero bytes are silence
// for signed samples.
bool allSilent(const std::string& mix, std::size_t from, std::size_t to)
{
    return std::all_of(mix.begin() + static_cast<std::ptrdiff_t>(from),
                       mix.begin() + static_cast<std::ptrdiff_t>(to), [](char c) { return c == 0; });
}

TEST_F(SoundEngineTest, PlayedSampleIsHeardUntilStopAll)
{
    useDriver("disk");
    const fs::path mixFile = dir_ / "mix.raw";
    // The sample must last beyond the stretch checked after stopAll, or the silence there could be
    // just its own end.
    write("Long.wav", waveFile(5 * kRate));
    SdlSoundEngine engine;
    engine.init(22050, 64, 0);
    engine.setOutput(1);
    ASSERT_TRUE(engine.deviceOpen());
    ASSERT_TRUE(engine.load(Sample::Over, path("Long.wav")));

    // Bytes still in the driver's buffers when a size is taken reach the file
    // later; this is well beyond them.
    constexpr std::uintmax_t kSlack = 16 * 1024;
    // Lets some of the mix be written first, so there is a stretch before play that has to be
    // silent.
    const std::uintmax_t beforePlay = waitForRecording(mixFile, 8 * 1024);
    engine.play(Sample::Over);
    const std::uintmax_t beforeStop = waitForRecording(mixFile, beforePlay + 2 * kSlack);
    engine.stopAll();
    // Waits for 48 KiB more. The first 16 KiB may still hold sound that was on its way, which
    // leaves 32 KiB to check.
    const std::uintmax_t end = waitForRecording(mixFile, beforeStop + 3 * kSlack);
    engine.close();
    // Fails here if a wait ran into its deadline, before the ranges below are built on these
    // sizes.
    ASSERT_GE(end, beforeStop + 3 * kSlack);

    std::ifstream in(mixFile, std::ios::binary);
    const std::string mix{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(mix.size(), end);
    EXPECT_TRUE(allSilent(mix, 0, beforePlay));
    EXPECT_FALSE(allSilent(mix, beforePlay, beforeStop));
    EXPECT_TRUE(allSilent(mix, beforeStop + kSlack, end));
}

} // namespace
} // namespace chompalot
