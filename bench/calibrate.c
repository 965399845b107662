/* How fast the core it runs on is right now: a fixed loop of integer work,
 * timed a few times, the best time printed in microseconds. bench/run runs it
 * pinned to each core in turn before a figure and takes the fastest.
 *
 *   bench-calibrate
 */

#define _GNU_SOURCE

#include <stdint.h>
#include <stdio.h>
#include <time.h>

static double nowUs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(void)
{
    double best = 1e30;
    volatile uint64_t sink = 0;
    for (int round = 0; round < 3; ++round) {
        const double start = nowUs();
        uint64_t x = 88172645463325252ull;
        for (int i = 0; i < 2000000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
        }
        sink = x;
        const double took = nowUs() - start;
        if (took < best)
            best = took;
    }
    (void)sink;
    printf("%.0f\n", best);
    return 0;
}
