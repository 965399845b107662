#pragma once

#include <cstdint>
#include <vector>

#include "device/sound_engine.h"

namespace chompalot::assetgen {

inline constexpr int kSampleRate = 22050;

// The sound of the device's piezo buzzer in a sample slot, a square-wave
// beep: 8-bit unsigned, mono, kSampleRate.
std::vector<uint8_t> deviceSound(Sample sample);

} // namespace chompalot::assetgen
