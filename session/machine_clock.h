#pragma once

#include <chrono>
#include <cstdint>

namespace chompalot::session {

// The machine's own clocks as the live program reads them: one that only
// runs forward, and the wall clock that the user may set, with its zone.
class MachineClock {
public:
    virtual ~MachineClock() = default;
    // Milliseconds on the steady clock.
    virtual int64_t steadyMs() const = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t utcMs() const = 0;
    // Local time's offset from universal time, in whole minutes.
    virtual int32_t localOffsetMinutes() const = 0;
};

class SystemClock final : public MachineClock {
public:
    int64_t steadyMs() const override;
    int64_t utcMs() const override;
    // Read from the zone once a minute of universal time: the zone's rules
    // are read once for the process, and an offset changes at a whole minute.
    int32_t localOffsetMinutes() const override;
    // The moment `ms` of steadyMs() on the steady clock's own time line.
    static std::chrono::steady_clock::time_point at(int64_t ms)
    {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms));
    }

private:
    mutable int64_t offsetMinute_ = -1; // the minute since 1970 that offset_ was read in
    mutable int32_t offset_ = 0;
};

} // namespace chompalot
