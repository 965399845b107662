/*
 * Turns a session moment into a UTC time of day or a local calendar time.
 */
#include "session/wall_time.h"

#include "session/civil_time.h"

namespace chompalot::session {

uint32_t WallTime::utcMillisecondsOfDay(int64_t now) const
{
    const int64_t ms = (utcAtZeroMs + now) % kMsPerDay;
    // The remainder of a negative sum is negative or zero: -1 becomes kMsPerDay - 1.
    return static_cast<uint32_t>(ms < 0 ? ms + kMsPerDay : ms);
}

LocalTime WallTime::localTime(int64_t now) const
{
    const CivilTime t = civilFromMs(utcAtZeroMs + now + int64_t{localMinutes} * 60'000);
    return {static_cast<int>(t.year), t.month, t.day, t.hour, t.minute};
}

} // namespace chompalot::session
