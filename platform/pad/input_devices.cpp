/*
 * Tells from the kernel's list of input devices whether a pad is connected. padIsThere reads the
 * list and listsAPad goes through it line by line, stopping at the first match. A device counts by
 * a joystick handler name or by a key bit in the pad range; a list that cannot be opened counts as
 * no pad.
 */
#include "platform/pad/input_devices.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace chompalot {

namespace {

// BTN_JOYSTICK to the last of the gamepad's buttons.
constexpr unsigned kFirstPadKey = 0x120;
constexpr unsigned kLastPadKey = 0x13f;

// "B: KEY=" is a bitmap in words of 64 bits, the highest word first.
bool hasPadKeys(std::string_view bitmap)
{
    std::vector<uint64_t> words;
    std::size_t at = 0;
    while (at < bitmap.size()) {
        const std::size_t end = std::min(bitmap.find(' ', at), bitmap.size());
        const std::string_view word = bitmap.substr(at, end - at);
        if (!word.empty()) {
            // Sixteen hex digits fill 64 bits; one more would push the highest out.
            if (word.size() > 16)
                return false;
            uint64_t value = 0;
            for (char c : word) {
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (digit < 0)
                    return false;
                value = value << 4 | static_cast<uint64_t>(digit);
            }
            words.push_back(value);
        }
        at = end + 1;
    }
    // Bit 0x120 is 288: 288 / 64 = 4 and 288 % 64 = 32, so bit 32 of the fifth word from the end.
    // Shorter bitmaps have no such word and give false.
    for (unsigned bit = kFirstPadKey; bit <= kLastPadKey; ++bit) {
        const std::size_t fromLowest = bit / 64;
        if (fromLowest < words.size() && (words[words.size() - 1 - fromLowest] >> (bit % 64) & 1))
            return true;
    }
    return false;
}

// Accepts js and a digit at the start of a name, as in "event3 js0", but not "xjs0".
bool handlersNameAJoystick(std::string_view handlers)
{
    std::size_t at = 0;
    while ((at = handlers.find("js", at)) != std::string_view::npos) {
        if ((at == 0 || handlers[at - 1] == ' ' || handlers[at - 1] == '=') && at + 2 < handlers.size()
            && handlers[at + 2] >= '0' && handlers[at + 2] <= '9')
            return true;
        at += 2;
    }
    return false;
}

} // namespace

bool listsAPad(std::string_view devices)
{
    std::size_t at = 0;
    while (at < devices.size()) {
        // Without a last newline the end is the text's size, so that line is read too.
        const std::size_t end = std::min(devices.find('\n', at), devices.size());
        const std::string_view line = devices.substr(at, end - at);
        if (line.starts_with("H: Handlers=") && handlersNameAJoystick(line.substr(12)))
            return true;
        if (line.starts_with("B: KEY=") && hasPadKeys(line.substr(7)))
            return true;
        at = end + 1;
    }
    return false;
}

bool padIsThere()
{
    std::ifstream file("/proc/bus/input/devices");
    if (!file)
        return false;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return listsAPad(text);
}

} // namespace chompalot
