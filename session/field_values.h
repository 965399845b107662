#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chompalot::session {

// The values of a script's fields: numbers read within their bounds, and
// local offsets read and written.

// Times and widths lie below this.
inline constexpr uint64_t kBelow2To31 = 0x7fffffff;

std::optional<uint64_t> unsignedDecimal(std::string_view text, uint64_t max);
// With an optional sign.
std::optional<int64_t> signedDecimal(std::string_view text, int64_t min, int64_t max);

// The values of `clock`, `local` and `screen`, alike as setup and as events;
// none with the message that says why.
std::optional<int64_t> clockValue(std::string_view value, std::string& error);
std::optional<int32_t> localValue(std::string_view value, std::string& error);
std::optional<int32_t> screenWidthValue(std::string_view value, std::string& error);
// "+60", "-300", "0"
std::string minutesText(int32_t minutes);

} // namespace chompalot::session
