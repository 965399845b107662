/* The physical baseline of tick lateness: clock_nanosleep with an absolute
 * deadline (TIMER_ABSTIME) on the monotonic clock, at the deadlines of a
 * schedule, one a line, in milliseconds from the start (fractions kept): the
 * deadlines another program armed, shifted to begin now.
 *
 *   bench-kernel-sleeper SCHEDULE LOG
 *
 * LOG gets "due actual" for each deadline, in milliseconds from the start,
 * actual with a fraction; written at the end.
 */

#define _GNU_SOURCE

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double sinceMs(const struct timespec* start, const struct timespec* t)
{
    return (t->tv_sec - start->tv_sec) * 1e3 + (t->tv_nsec - start->tv_nsec) / 1e6;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench-kernel-sleeper SCHEDULE LOG\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "r");
    if (!in) {
        fprintf(stderr, "bench-kernel-sleeper: cannot read %s\n", argv[1]);
        return 2;
    }
    size_t count = 0, room = 1024;
    double* due = malloc(sizeof *due * room);
    double* actual = NULL;
    double value;
    while (due && fscanf(in, "%lf", &value) == 1) {
        if (count == room)
            due = realloc(due, sizeof *due * (room *= 2));
        if (due)
            due[count++] = value;
    }
    fclose(in);
    actual = malloc(sizeof *actual * (count + 1));
    if (!due || !actual)
        return 1;

    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (size_t i = 0; i < count; ++i) {
        const long long ns = (long long)(due[i] * 1e6 + 0.5);
        struct timespec at = start;
        at.tv_sec += ns / 1000000000LL;
        at.tv_nsec += ns % 1000000000LL;
        if (at.tv_nsec >= 1000000000L) {
            at.tv_sec += 1;
            at.tv_nsec -= 1000000000L;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) != 0) {
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        actual[i] = sinceMs(&start, &now);
    }

    FILE* log = fopen(argv[2], "w");
    if (!log)
        return 1;
    for (size_t i = 0; i < count; ++i)
        fprintf(log, "%.3f %.3f\n", due[i], actual[i]);
    fclose(log);
    return 0;
}
