// The program's own sound engine on a real-time driver (SDL_AUDIODRIVER=disk
// mixes one buffer a buffer's length into SDL_DISKAUDIOFILE; dummy mixes
// into nothing at the same pace).
//
//   bench-sound-latency latency FOLDER COUNT
//   bench-sound-latency gaps FOLDER SECONDS
//
// latency: how long after a play call its first sample reaches the mix, COUNT
// times; one latency a line, in milliseconds. FOLDER receives a short test
// sample whose very first frame is loud, so the first buffer that carries
// anything but silence carries the sound from its first frame on.
// gaps: SECONDS of play, a sound every 50 to 300 ms, and the time between
// one mix and the next; prints "mixes N, period P ms, longest gap G ms, late L"
// where the period is the mean time between mixes and late counts the mixes
// that came more than one period after they were due, one period after the
// one before (the driver's buffer would have run dry).

#include "platform/sound/sdl_sound_engine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kRate = 22050;
constexpr int kSampleFrames = kRate / 20;

void writeTestSample(const std::string& path)
{
    std::vector<int16_t> frames(kSampleFrames);
    for (int i = 0; i < kSampleFrames; ++i)
        frames[i] = (i / 25) % 2 ? -12000 : 12000;
    const uint32_t dataBytes = kSampleFrames * 2;
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(frames.data()), dataBytes);
}

// Written by the audio thread: when the mix that first carried the sound was
// made, in steady-clock ticks, and at which frame of that buffer it began.
std::atomic<bool> armed{false};
std::atomic<int64_t> heardAt{0};
std::atomic<int> heardFrame{0};

// The time of each mix, for the gaps; written by the audio thread alone.
std::vector<int64_t> mixedAt;
std::atomic<std::size_t> mixes{0};

void noteMix(void*, Uint8*, int)
{
    const std::size_t n = mixes.load(std::memory_order_relaxed);
    if (n < mixedAt.size()) {
        mixedAt[n] = SteadyClock::now().time_since_epoch().count();
        mixes.store(n + 1, std::memory_order_release);
    }
}

void afterMix(void*, Uint8* stream, int bytes)
{
    if (!armed.load(std::memory_order_acquire))
        return;
    const auto now = SteadyClock::now().time_since_epoch().count();
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = bytes / 2;
    for (int i = 0; i < count; ++i) {
        if (samples[i] != 0) {
            heardFrame.store(i / 2, std::memory_order_relaxed);
            heardAt.store(now, std::memory_order_relaxed);
            armed.store(false, std::memory_order_release);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "latency" && mode != "gaps") {
        std::fprintf(stderr, "usage: bench-sound-latency latency FOLDER COUNT | gaps FOLDER SECONDS\n");
        return 2;
    }
    const std::string samplePath = std::string(argv[2]) + "/Shoot.wav";
    const int count = std::atoi(argv[3]);
    writeTestSample(samplePath);

    chompalot::SdlSoundEngine engine;
    engine.init(kRate, 64, 0);
    if (!engine.deviceOpen() || !engine.load(chompalot::Sample::Shoot, samplePath)) {
        std::fprintf(stderr, "bench-sound-latency: no audio device or the sample did not load\n");
        return 1;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (frequency != kRate || channels != 2 || format != AUDIO_S16SYS) {
        std::fprintf(stderr, "bench-sound-latency: the mixer runs at %d Hz, %d channels\n", frequency, channels);
        return 1;
    }
    std::mt19937 random(12345);

    if (mode == "gaps") {
        // Generous room: a mix every few milliseconds for the whole run.
        mixedAt.assign(static_cast<std::size_t>(count) * 1000, 0);
        Mix_SetPostMix(noteMix, nullptr);
        std::uniform_int_distribution<int> pause(50, 300);
        const auto end = SteadyClock::now() + std::chrono::seconds(count);
        while (SteadyClock::now() < end) {
            engine.play(chompalot::Sample::Shoot);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        }
        Mix_SetPostMix(nullptr, nullptr);
        const std::size_t n = mixes.load(std::memory_order_acquire);
        double longest = 0;
        for (std::size_t i = 1; i < n; ++i)
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            SteadyClock::duration(mixedAt[i] - mixedAt[i - 1])).count());
        const double period = n > 1 ? std::chrono::duration<double, std::milli>(
                                          SteadyClock::duration(mixedAt[n - 1] - mixedAt[0])).count() / double(n - 1)
                                    : 0;
        int late = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (std::chrono::duration<double, std::milli>(SteadyClock::duration(mixedAt[i] - mixedAt[i - 1])).count()
                > 2 * period)
                ++late;
        std::printf("mixes %zu, period %.3f ms, longest gap %.3f ms, late %d\n", n, period, longest, late);
        engine.close();
        return 0;
    }

    Mix_SetPostMix(afterMix, nullptr);
    std::uniform_int_distribution<int> pause(5, 60);
    for (int i = 0; i < count; ++i) {
        while (Mix_Playing(-1) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Two buffers of silence, then a pause that falls anywhere in the mixer's cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + pause(random)));
        armed.store(true, std::memory_order_release);
        const auto playedAt = SteadyClock::now().time_since_epoch().count();
        engine.play(chompalot::Sample::Shoot);
        while (armed.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double mixedAfter = std::chrono::duration<double, std::milli>(
                                      SteadyClock::duration(heardAt.load() - playedAt))
                                      .count();
        std::printf("%.3f\n", mixedAfter + heardFrame.load() * 1000.0 / kRate);
    }
    Mix_SetPostMix(nullptr, nullptr);
    engine.close();
    return 0;
}
