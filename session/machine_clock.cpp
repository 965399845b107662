/*
 * Reads the steady and wall clocks afresh on each call, but keeps the local offset between calls,
 * reading the zone again only when the UTC minute changes.
 */
#include "session/machine_clock.h"

#include <ctime>

namespace chompalot::session {

int64_t SystemClock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::utcMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::localOffsetMinutes() const
{
    const std::time_t now = std::time(nullptr);
    const int64_t minute = static_cast<int64_t>(now) / 60;
    // The starting -1 matches no present-day minute, so the first call reads the zone; times 120
    // to 179 all give minute 2 and share one reading.
    if (minute != offsetMinute_) {
        std::tm local{};
        localtime_r(&now, &local);
        offset_ = static_cast<int32_t>(local.tm_gmtoff / 60);
        offsetMinute_ = minute;
    }
    return offset_;
}

} // namespace chompalot
