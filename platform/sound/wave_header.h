#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace chompalot {

// The longest sound a sample may hold. The game's own sounds are well under a
// second; ten seconds in the mixer's 16-bit stereo at 22050 Hz take 0.9 MB.
inline constexpr std::uint32_t kMaxSoundSeconds = 10;
// The most samples (frames times channels) a file may hand the converter:
// ten seconds of 192 kHz stereo. Their number, more than the file's size, is
// what a load costs; at this bound five of the heaviest files load in a
// fraction of a second, where five of 16 MiB at a rate of megahertz took one.
inline constexpr std::uint64_t kMaxSoundSamples = std::uint64_t{kMaxSoundSeconds} * 192'000 * 2;

// What a RIFF WAVE file's header says of its sound. frames is an upper bound
// for compressed data, whose last block may be short.
struct WaveSize {
    std::uint16_t coding = 0; // the format tag, or the sub-format's of an extensible file
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint64_t frames = 0;
    // At least what the frames take once converted to 16-bit stereo at the
    // mixer's rate: the converter may round up by a frame.
    std::uint64_t mixedBytes = 0;
};

// Reads the header of a sound file before anything decodes it. Refused, with
// the reason in *why: anything but a RIFF WAVE file with a whole format chunk
// and, after it, a whole data chunk, a coding the mixer cannot decode, a
// sound longer than kMaxSoundSeconds, since its decoded size, not the file's,
// is what the sample takes (a small file at a low rate grows a
// thousandfold), and one of more than kMaxSoundSamples.
std::optional<WaveSize> readWaveHeader(std::span<const unsigned char> file, int mixRate, std::string* why = nullptr);

} // namespace chompalot
