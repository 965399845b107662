#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <span>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sound/sdl_sound_engine.h"
#include "platform/store/file_store.h"
#include "tests/hardening/steady_player.h"
#include "testing/temp_home.h"
#include "testing/wave_file.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSoundFolderError = "Sound folder unproperly installed. Read instructions then reinstall.";
struct SampleFile {
    Sample sample;
    const char* file;
};
constexpr SampleFile kSampleFiles[] = {{Sample::Start, "Start.wav"},
                                       {Sample::Shoot, "Shoot.wav"},
                                       {Sample::Enemy, "Enemy.wav"},
                                       {Sample::Miss, "Miss.wav"},
                                       {Sample::Over, "Over.wav"}};

using chompalot::test_waves::eightBitWave;
using chompalot::test_waves::waveFile;

std::string goodWave() { return waveFile(2205); }

void bytesAt(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> make;
};

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"empty", [](const fs::path& f) { bytesAt(f, ""); }},
        {"truncated", [](const fs::path& f) { bytesAt(f, waveFile(100, 2205)); }},
        {"cut in its header", [](const fs::path& f) { bytesAt(f, goodWave().substr(0, 30)); }},
        {"another format",
         [](const fs::path& f) { bytesAt(f, "fLaC" + std::string(300, '\x7f')); }},
        {"a WAVE header on noise",
         [](const fs::path& f) {
             std::string noise = goodWave().substr(0, 12);
             for (int i = 0; i < 400; ++i)
                 noise += static_cast<char>(i * 131 + 7);
             bytesAt(f, noise);
         }},
        {"very large",
         [](const fs::path& f) {
             bytesAt(f, goodWave());
             fs::resize_file(f, 100u << 20);
         }},
        {"a folder",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
        // 40000 s at 100 Hz in 4 MB: decoded, it would take gigabytes and most
        // of a minute, so only its header may be read.
        {"a small file of a long sound", [](const fs::path& f) { bytesAt(f, eightBitWave(100, 4'000'000)); }},
    };
    return list;
}

// The program in a folder of its own, with SOUND/ as the test lays it out,
// its settings in a fresh home, and the real sound engine on a driver that
// keeps away from the speakers.
class SoundFolder : public testing::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_WAVE_TRUNCATION");
        fs::create_directories(dir_ / "run" / "SOUND");
        for (const SampleFile& sample : kSampleFiles)
            bytesAt(dir_ / "run" / "SOUND" / sample.file, goodWave());
        previous_ = fs::current_path();
        fs::current_path(dir_ / "run");
    }

    void TearDown() override
    {
        fs::current_path(previous_);
        TempHome::TearDown();
    }

    fs::path sound(const char* name) const { return dir_ / "run" / "SOUND" / name; }

    fs::path previous_;
};

struct SoundRun {
    testing::ManualClock clock;
    testing::TestHost host{clock};
    SdlSoundEngine engine;
    FileSettingsStore store;
    Program program{clock, host, engine, store};

    // Entry 0 and 1 start the engine on output kind 1 and 2; entry 2 is "(no sound)".
    explicit SoundRun(int entry = 0)
    {
        host.utcAtZero = testing::kNoon;
        program.start();
        program.splash.pick(entry);
        program.splash.Puls_PlayClick();
    }
};

// A game with every kind of sound call: shots, enemies, hits and misses.
void playAGame(SoundRun& run)
{
    testing::playOneGame(run.program, run.clock, 30, 3'600'000);
    EXPECT_FALSE(run.program.form1.g.InGioco) << "the game did not end";
    run.program.form1.Close();
    EXPECT_TRUE(run.host.ended);
}

TEST_F(SoundFolder, DamagedStartSoundIsTheOneErrorAtPlay)
{
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        bytesAt(sound("Start.wav"), goodWave());
        damage.make(sound("Start.wav"));
        SoundRun run;
        EXPECT_EQ(run.host.errorBoxes, std::vector<std::string>{kSoundFolderError});
        EXPECT_TRUE(run.host.ended);
        EXPECT_TRUE(run.program.splash.shown());
        EXPECT_EQ(readInteger(run.store, "SoundMode", 0), -1);
        fs::remove_all(sound("Start.wav"));
    }
}

TEST_F(SoundFolder, DamagedOtherSoundsLeaveAGameWithoutThem)
{
    for (const SampleFile& damaged : std::span(kSampleFiles).subspan(1)) {
        for (const Damage& damage : damages()) {
            SCOPED_TRACE(std::string(damaged.file) + " " + damage.what);
            fs::remove_all(sound(damaged.file));
            bytesAt(sound(damaged.file), goodWave());
            damage.make(sound(damaged.file));
            SoundRun run(1);
            EXPECT_TRUE(run.host.errorBoxes.empty());
            EXPECT_FALSE(run.program.splash.shown());
            for (const SampleFile& sample : kSampleFiles)
                EXPECT_EQ(run.program.sound.loaded(sample.sample), sample.sample != damaged.sample) << sample.file;
            playAGame(run);
        }
        fs::remove_all(sound(damaged.file));
        bytesAt(sound(damaged.file), goodWave());
    }
}

TEST_F(SoundFolder, MissingOrForeignSoundFolderIsAnErrorAtPlay)
{
    for (const bool asFile : {false, true}) {
        SCOPED_TRACE(asFile ? "SOUND is a file" : "no SOUND");
        fs::remove_all(dir_ / "run" / "SOUND");
        if (asFile)
            bytesAt(dir_ / "run" / "SOUND", goodWave());
        SoundRun run;
        EXPECT_EQ(run.host.errorBoxes, std::vector<std::string>{kSoundFolderError});
        EXPECT_TRUE(run.host.ended);
    }
}

TEST_F(SoundFolder, WithoutSoundNoFileIsLookedAt)
{
    fs::remove_all(dir_ / "run" / "SOUND");
    SoundRun run(2);
    EXPECT_TRUE(run.host.errorBoxes.empty());
    EXPECT_FALSE(run.program.sound.SuonoAttivo);
    playAGame(run);
}

// Without an audio device the files are still read, and only a damaged
// Start.wav stops PLAY.
TEST_F(SoundFolder, WithoutAnAudioDeviceTheGameIsSilent)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SoundRun run;
        EXPECT_TRUE(run.host.errorBoxes.empty());
        EXPECT_FALSE(run.engine.deviceOpen());
        EXPECT_TRUE(run.program.sound.loaded(Sample::Over));
        playAGame(run);
    }
    bytesAt(sound("Start.wav"), waveFile(100, 2205));
    SoundRun damaged;
    EXPECT_EQ(damaged.host.errorBoxes, std::vector<std::string>{kSoundFolderError});
}

// The disk driver's output through a FIFO: what is read from it is what
// would have been heard. When the reading end goes, the driver's next write
// fails, which SDL takes for a device that went away.
class Listener {
public:
    // Blocking, the open waits for the driver to open its end; otherwise the
    // driver may have opened it long ago or never.
    Listener(const fs::path& fifo, bool blocking)
        : fifo_(fifo), thread_([this, blocking] { listen(blocking); })
    {
    }
    ~Listener() { stop(); }

    void stop()
    {
        stopped_ = true;
        // A listener still waiting for the driver is let go by a writer.
        const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        if (thread_.joinable())
            thread_.join();
    }

    std::string heard() const
    {
        const std::lock_guard lock(mutex_);
        return heard_;
    }

    // Waits until what was heard has a sound in it followed by `silence`
    // bytes of silence.
    bool soundThenSilence(std::size_t silence) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string mix = heard();
            const std::size_t last = mix.find_last_not_of('\0');
            if (last != std::string::npos && mix.size() - last > silence)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    void listen(bool blocking)
    {
        const int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC | (blocking ? 0 : O_NONBLOCK));
        if (fd < 0)
            return;
        char buffer[4096];
        while (!stopped_) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0)
                continue;
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count > 0) {
                const std::lock_guard lock(mutex_);
                heard_.append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EAGAIN) {
                std::this_thread::sleep_for(10ms);
            }
        }
        ::close(fd);
    }

    const fs::path fifo_;
    std::atomic<bool> stopped_{false};
    mutable std::mutex mutex_;
    std::string heard_;
    std::thread thread_;
};

void shoot(SoundRun& run, int shots)
{
    TForm1& form = run.program.form1;
    for (int step = 0; step < shots; ++step) {
        testing::runUntil(form, run.clock, run.clock.now + 25);
        form.FormKeyDown(kKeyCtrl);
        form.FormKeyUp(kKeyCtrl);
        std::this_thread::sleep_for(25ms);
    }
}

// The game is played in real time here, so that the device is lost while it
// plays, and the sounds that follow the loss must not be heard: the device
// stays lost until the program ends.
TEST_F(SoundFolder, AudioDeviceThatGoesAwayDuringAGameLeavesSilence)
{
    // 22050 frames a second of 16-bit stereo.
    constexpr std::size_t kSecond = 88'200;
    const fs::path fifo = dir_ / "mix.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    // A write to a FIFO nobody reads would otherwise end the test.
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);

    auto before = std::make_unique<Listener>(fifo, true);
    SoundRun run;
    ASSERT_TRUE(run.host.errorBoxes.empty());
    ASSERT_TRUE(run.engine.deviceOpen());
    TForm1& form = run.program.form1;
    form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    form.mouseDown(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    form.mouseUp(ControlId::Puls_GameA, MouseButton::Left, 5, 5);
    ASSERT_TRUE(form.g.InGioco);
    // The start sound, then two seconds of silence: whatever the FIFO still
    // holds when the listener goes is silence too.
    ASSERT_TRUE(before->soundThenSilence(2 * kSecond));
    before.reset();
    std::this_thread::sleep_for(200ms);

    // Past the start sequence the keys act: shots, and soon the enemy.
    testing::runUntil(form, run.clock, run.clock.now + 3000);
    ASSERT_TRUE(form.g.ComandiAttivi);
    shoot(run, 20);
    Listener after(fifo, false);
    shoot(run, 20);
    std::this_thread::sleep_for(300ms);
    after.stop();
    const std::string heard = after.heard();
    EXPECT_EQ(heard.find_first_not_of('\0'), std::string::npos) << heard.size() << " bytes heard after the loss";

    run.program.splash.menuCommand(MenuItem::PM_10Exit);
    EXPECT_TRUE(run.host.ended);
    EXPECT_FALSE(run.engine.deviceOpen());
    std::signal(SIGPIPE, previousPipeHandler);
}

} // namespace
} // namespace chompalot
