#pragma once

// Sound files made by the tests themselves, so that no asset is needed.
#include <cstdint>
#include <string>

namespace chompalot::test_waves {

inline constexpr int kRate = 22050;

inline void putLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A 16-bit mono PCM WAVE file at 22050 Hz holding a square wave; the data
// chunk may claim more frames than follow it.
inline std::string waveFile(int frames, int declaredFrames = -1)
{
    if (declaredFrames < 0)
        declaredFrames = frames;
    const uint32_t dataBytes = static_cast<uint32_t>(declaredFrames) * 2;
    std::string out = "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        putLe(out, (i / 25) % 2 ? 0x2000 : 0xe000, 2);
    return out;
}

// An 8-bit mono PCM WAVE file at any rate: at a low one a small file holds a
// long sound.
inline std::string eightBitWave(uint32_t rate, uint32_t frames)
{
    std::string out = "RIFF";
    putLe(out, 36 + frames + (frames & 1), 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, rate, 4);
    putLe(out, rate, 4);
    putLe(out, 1, 2);
    putLe(out, 8, 2);
    out += "data";
    putLe(out, frames, 4);
    for (uint32_t i = 0; i < frames; ++i)
        out += static_cast<char>((i / 4) % 2 ? 0xa0 : 0x60);
    if (frames & 1)
        out += '\0';
    return out;
}

} // namespace chompalot::test_waves
