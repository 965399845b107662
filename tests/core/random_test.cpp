/*
 * Checks RandomGenerator against seeds and results worked out by hand, then checks that many draws
 * from a large seed stay in range.
 */
#include <gtest/gtest.h>

#include "device/random.h"

namespace {

// seed := seed × 134775813 + 1 (mod 2^32); Random(n) = high 32 bits of seed × n.
TEST(RandomGenerator, FollowsTheLinearCongruentialRule)
{
    chompalot::RandomGenerator rng;
    EXPECT_EQ(rng.next(3), 0); // seed 1
    EXPECT_EQ(rng.seed(), 1u);
    EXPECT_EQ(rng.next(15), 0); // seed 134775814
    EXPECT_EQ(rng.seed(), 134775814u);
    rng.setSeed(0xffffffffu);
    // 0xffffffff × 134775813 + 1 = -134775812 mod 2^32 = 4160191484
    EXPECT_EQ(rng.next(5), static_cast<int32_t>((4160191484ull * 5) >> 32));
    EXPECT_EQ(rng.seed(), 4160191484u);
}

TEST(RandomGenerator, StaysWithinItsRange)
{
    chompalot::RandomGenerator rng;
    rng.setSeed(86'399'999);
    for (int i = 0; i < 10000; ++i) {
        const int32_t value = rng.next(3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
    }
}

} // namespace
