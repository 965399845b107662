#pragma once

#include <cstdint>

namespace chompalot {

// The 32-bit linear congruential generator behind Random and Randomize.
class RandomGenerator {
public:
    uint32_t seed() const { return seed_; }
    void setSeed(uint32_t seed) { seed_ = seed; }

    // A uniform integer from 0 to n - 1: the high 32 bits of seed × n.
    int32_t next(int32_t n)
    {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >> 32);
    }

private:
    uint32_t seed_ = 0;
};

} // namespace chompalot
