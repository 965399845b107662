#pragma once

#include <cstdint>

namespace chompalot {

// Milliseconds on a steady time line. The real program counts from its own
// start; the replay tool counts virtual time from 0.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

} // namespace chompalot
