// How long after a play call its first sample reaches the mix, through the
// program's own sound engine. Run it with SDL_AUDIODRIVER=disk: that driver
// mixes in real time, one buffer a buffer's length, into SDL_DISKAUDIOFILE.
//
//   bench-sound-latency FOLDER COUNT
//
// FOLDER receives a short test sample whose very first frame is loud, so the
// first buffer that carries anything but silence carries the sound from its
// first frame on. Prints one latency a line in milliseconds.

#include "shell/sound/sdl_sound_engine.h"

#include <SDL_mixer.h>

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-sound-latency FOLDER COUNT\n");
        return 2;
    }
    const std::string samplePath = std::string(argv[1]) + "/Shoot.wav";
    const int count = std::atoi(argv[2]);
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
    Mix_SetPostMix(afterMix, nullptr);

    std::mt19937 random(12345);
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
