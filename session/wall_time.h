#pragma once

#include <cstdint>

#include "device/host.h"

namespace chompalot::session {

// The machine's clock as the logic reads it: universal time at moment 0 of
// the session's time line, and local time's offset from it. Every reading
// is taken at a handler's own moment, so a replay reads what the live
// program read.
struct WallTime {
    int64_t utcAtZeroMs = 0;
    int32_t localMinutes = 0;

    // The seed of Randomize: (UTC ms at moment 0 + now) modulo a day.
    uint32_t utcMillisecondsOfDay(int64_t now) const;
    LocalTime localTime(int64_t now) const;
};

} // namespace chompalot::session
