/*
 * Works out from a sound file's header how much memory its converted samples will take, without
 * decoding them. readWaveHeader walks the chunks up to the first data chunk, reads the format
 * fields, lets framesIn turn the data's byte count into frames, and checks those against the
 * limits before it computes the mixed size. The order matters: framesIn divides by the block size
 * and the channel count, so zeros must be refused before it is called.
 */
#include "platform/sound/wave_header.h"

#include <cstring>
#include <limits>

namespace chompalot {

namespace {

enum Coding : std::uint16_t {
    kPcm = 0x0001,
    kMsAdpcm = 0x0002,
    kFloat = 0x0003,
    kALaw = 0x0006,
    kMuLaw = 0x0007,
    kImaAdpcm = 0x0011,
    kExtensible = 0xFFFE,
};

constexpr std::size_t kFormatBytes = 16;
constexpr std::size_t kExtensibleFormatBytes = 40;
constexpr std::uint64_t kMixedFrameBytes = 4; // 16-bit stereo

std::uint16_t littleEndian16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t littleEndian32(const unsigned char* bytes)
{
    // The top byte is widened to unsigned before its shift: from 0x80 up it would reach the sign
    // bit of an int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::optional<WaveSize> refuse(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// The most frames a data chunk of that many bytes can decode to.
std::optional<std::uint64_t> framesIn(std::uint64_t dataBytes, std::uint16_t coding, std::uint16_t channels,
                                      std::uint16_t blockAlign, std::uint16_t bits)
{
    switch (coding) {
    case kPcm:
    case kFloat:
    case kALaw:
    case kMuLaw: {
        const bool known = coding == kPcm    ? bits == 8 || bits == 16 || bits == 24 || bits == 32
                         : coding == kFloat ? bits == 32 || bits == 64
                                            : bits == 8;
        const std::uint64_t frameBytes = std::uint64_t{channels} * (bits / 8);
        // Fewer than 8 bits give a frameBytes of 0, but such widths are not known and return here,
        // before the division. A larger blockAlign passes; dividing by the smaller frame then
        // counts too many frames, not too few.
        if (!known || blockAlign < frameBytes)
            return std::nullopt;
        return dataBytes / frameBytes;
    }
    case kMsAdpcm:
    case kImaAdpcm: {
        // Four bits a sample after a block header that holds at most two
        // samples of each channel; a short last block still counts whole.
        if (bits != 4)
            return std::nullopt;
        // Rounded up, so 1000 bytes in blocks of 256 are 4 blocks; in stereo each counts 2 + 256 *
        // 2 / 2 = 258 frames, 1032 in all.
        const std::uint64_t blocks = (dataBytes + blockAlign - 1) / blockAlign;
        return blocks * (2 + std::uint64_t{blockAlign} * 2 / channels);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<WaveSize> readWaveHeader(std::span<const unsigned char> file, int mixRate, std::string* why)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return refuse(why, "not a RIFF WAVE file");
    if (mixRate <= 0)
        return refuse(why, "no mix rate to convert to");

    const unsigned char* format = nullptr;
    std::size_t formatBytes = 0;
    std::optional<std::uint64_t> dataBytes;
    std::size_t at = 12;
    while (!dataBytes && file.size() - at >= 8) {
        const unsigned char* chunk = file.data() + at;
        const std::uint64_t size = littleEndian32(chunk + 4);
        // The loop condition guarantees the 8 header bytes, so this subtraction cannot wrap. Past
        // this check the whole chunk body lies inside the file.
        if (size > file.size() - at - 8)
            return refuse(why, "a chunk cut short");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {
            format = chunk + 8;
            formatBytes = static_cast<std::size_t>(size);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format)
                return refuse(why, "sound data before its format");
            dataBytes = size;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 6 = 14. The last pad
        // byte may be absent, hence the clamp below, which also keeps file.size() - at from
        // wrapping.
        at += 8 + static_cast<std::size_t>(size + (size & 1));
        if (at > file.size())
            at = file.size();
    }
    if (!dataBytes)
        return refuse(why, format ? "no sound data" : "no format chunk");
    if (formatBytes < kFormatBytes)
        return refuse(why, "a format chunk too short");

    WaveSize size;
    size.coding = littleEndian16(format);
    size.channels = littleEndian16(format + 2);
    size.rate = littleEndian32(format + 4);
    const std::uint16_t blockAlign = littleEndian16(format + 12);
    const std::uint16_t bits = littleEndian16(format + 14);
    if (size.coding == kExtensible) {
        // The length is tested first, since a 16-byte format chunk has no extension size at offset
        // 16 to read.
        if (formatBytes < kExtensibleFormatBytes || littleEndian16(format + 16) < 22)
            return refuse(why, "an extensible format chunk too short");
        size.coding = littleEndian16(format + 24);
    }
    if (size.channels == 0 || size.rate == 0 || blockAlign == 0)
        return refuse(why, "no channels, no rate or no block size");
    const std::optional<std::uint64_t> frames = framesIn(*dataBytes, size.coding, size.channels, blockAlign, bits);
    if (!frames)
        return refuse(why, "a coding the mixer cannot decode");
    // Multiplied in 64 bits because ten times a large rate overflows 32. At 8000 Hz, 80000 frames
    // pass and 80001 do not.
    if (*frames > std::uint64_t{kMaxSoundSeconds} * size.rate)
        return refuse(why, "longer than a sample may be");
    if (*frames * size.channels > kMaxSoundSamples)
        return refuse(why, "more samples than a sample may convert");

    size.frames = *frames;
    // At most kMaxSoundSamples frames, checked above, times a rate that an int
    // holds: within 64 bits.
    static_assert(kMaxSoundSamples < std::numeric_limits<std::uint64_t>::max() / 2 / std::numeric_limits<int>::max());
    const std::uint64_t scaled = size.frames * static_cast<std::uint64_t>(mixRate);
    // Rounds up, then adds the spare frame: 1001 frames at 44100 Hz mixed at 22050 Hz make 501 + 1
    // = 502 frames, 2008 bytes.
    const auto mixedFrames = static_cast<std::uint64_t>((scaled + size.rate - 1) / size.rate) + 1;
    size.mixedBytes = mixedFrames * kMixedFrameBytes;
    return size;
}

} // namespace chompalot
