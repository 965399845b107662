#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace chompalot {

// The random players' dice: splitmix64, the same numbers on every machine,
// unlike the standard library's distributions.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int64_t between(int64_t low, int64_t high) { return low + static_cast<int64_t>(next() % uint64_t(high - low + 1)); }
    // True `in` times out of `outOf`.
    bool chance(uint64_t in, uint64_t outOf) { return next() % outOf < in; }
    template <typename T, size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[static_cast<size_t>(between(0, N - 1))];
    }

private:
    uint64_t state_;
};

} // namespace chompalot
