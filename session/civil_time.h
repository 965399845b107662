#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/host.h"

namespace chompalot::session {

inline constexpr int64_t kMsPerDay = 86'400'000;
// 2026-01-01T00:00:00.000Z, the clock at moment 0 of a script that sets none.
inline constexpr int64_t kFirstOfJanuary2026Ms = 1'767'225'600'000;

// "YYYY-MM-DDTHH:MM:SS.mmmZ" as milliseconds since 1970-01-01 UTC.
std::optional<int64_t> parseUtcTimestamp(std::string_view text);

struct CivilTime {
    int64_t year;
    int month, day, hour, minute, second, millisecond;
};
CivilTime civilFromMs(int64_t ms);
// Milliseconds since 1970-01-01 UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ"; years 0 to 9999.
std::string formatUtcTimestamp(int64_t ms);

} // namespace chompalot::session
