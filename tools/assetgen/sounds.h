#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace chompalot::assetgen {

inline constexpr int kSampleRate = 22050;

struct Sound {
    std::string_view name; // file name without its extension
    std::vector<uint8_t> samples; // 8-bit unsigned, mono, kSampleRate
};

// The five sounds of the device's piezo buzzer: square-wave beeps.
std::vector<Sound> deviceSounds();

} // namespace chompalot::assetgen
