// How long the sound start of PLAY takes with the heaviest sound files a
// sample may be: the engine's init and the five loads, as SoundSystem::start
// makes them, on the dummy driver.
//
//   bench-sound-start FOLDER RUNS [SOUNDS]
//
// FOLDER receives SOUND/ with five copies of the heaviest file the loader
// accepts. With SOUNDS, a folder of five sound files, those
// are timed instead (the game's own, for the baseline). Prints one time a
// run in milliseconds.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/sound.h"
#include "platform/sound/sdl_sound_engine.h"
#include "platform/sound/wave_header.h"

namespace {

namespace fs = std::filesystem;

void put(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Eight channels of 32-bit float at 48 kHz for ten seconds: as many samples
// as the loader takes, each to mix down, convert and resample, in a file
// near the size limit.
void writeHeaviestWave(const fs::path& file)
{
    constexpr uint32_t kChannels = 8;
    constexpr uint32_t kRate = 48'000;
    const uint32_t frames = static_cast<uint32_t>(chompalot::kMaxSoundSamples / kChannels);
    const uint32_t dataBytes = frames * kChannels * 4;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    put(out, 4 + 26 + 8 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 18, 4);
    put(out, 3, 2);
    put(out, kChannels, 2);
    put(out, kRate, 4);
    put(out, kRate * kChannels * 4, 4);
    put(out, kChannels * 4, 2);
    put(out, 32, 2);
    put(out, 0, 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    uint32_t noise = 1;
    for (uint32_t i = 0; i < frames * kChannels; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float value = static_cast<float>(noise >> 8) / (1u << 24) - 0.5f;
        out.write(reinterpret_cast<const char*>(&value), 4);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench-sound-start FOLDER RUNS [SOUNDS]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const int runs = std::atoi(argv[2]);
    fs::create_directories(folder / "SOUND");
    for (int i = 0; i < chompalot::kSampleCount; ++i) {
        const fs::path file =
            folder / "SOUND" / (std::string(chompalot::sampleName(static_cast<chompalot::Sample>(i))) + ".wav");
        if (argc == 4)
            fs::copy_file(fs::path(argv[3]) / file.filename(), file, fs::copy_options::overwrite_existing);
        else if (i == 0)
            writeHeaviestWave(file);
        else
            fs::copy_file(folder / "SOUND" / "Start.wav", file, fs::copy_options::overwrite_existing);
    }
    fs::current_path(folder);

    for (int run = 0; run < runs; ++run) {
        chompalot::SdlSoundEngine engine;
        chompalot::SoundSystem sound(engine);
        const auto start = std::chrono::steady_clock::now();
        sound.start(1);
        const auto end = std::chrono::steady_clock::now();
        for (int i = 0; i < chompalot::kSampleCount; ++i) {
            if (!sound.loaded(static_cast<chompalot::Sample>(i))) {
                std::fprintf(stderr, "bench-sound-start: %s did not load\n",
                             chompalot::sampleName(static_cast<chompalot::Sample>(i)));
                return 1;
            }
        }
        std::printf("%.1f\n", std::chrono::duration<double, std::milli>(end - start).count());
        sound.release();
    }
    return 0;
}
