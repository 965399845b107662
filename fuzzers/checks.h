#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace chompalot::fuzzing {

// Each check runs one input through a reader of outside input and tests what
// must hold whatever the input: a refusal says why, an accepted input is
// consistent in itself and with the reader's promises. The answer is the
// first thing found wrong, or empty. The fuzz targets abort on a non-empty
// answer; the regression tests expect it empty.

std::string checkBmp(std::span<const uint8_t> data);
std::string checkJpeg(std::span<const uint8_t> data);
std::string checkOutline(std::span<const uint8_t> data);

// Longest virtual time a fuzzed script runs for: long enough for a game to
// start and its enemies to bite, short enough to keep each run brief.
inline constexpr int64_t kScriptRunLimitMs = 60'000;
std::string checkScript(std::span<const uint8_t> data);

// The input is a value name, a line end, the text to write, a line end, then
// the settings file's text.
std::string checkSettings(std::span<const uint8_t> data);

// A stored "Controls" value as the start reads it: whatever the text, no key
// or pad button stands for two actions, none is one of the menu's, and the
// choice read is written back as a storable text that reads as the same.
std::string checkControls(std::span<const uint8_t> data);

// A sound file as PLAY reads it: the header check, then the decoder behind it
// in the engine's own setting, whose result must keep to what the header said.
std::string checkSound(std::span<const uint8_t> data);

// The settings store's file code on a real folder: the input is the settings
// file's first text (two bytes of length, then the text, then one byte whose
// low bit says whether the file exists) and then up to 64 steps: reads,
// writes and high scores written only when higher, by two stores; another
// program holding the lock; links, FIFOs and folders put where the file, the
// lock or a temporary file belongs; the file removed or made read-only. Every
// read and what the file holds after each step are checked against a model
// of the values written and kept.
std::string checkStore(std::span<const uint8_t> data);

} // namespace chompalot::fuzzing
