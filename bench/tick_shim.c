/* Preloaded into the real program (LD_PRELOAD), it logs when each of the
 * program's timer wake-ups was due and when it came, from outside the
 * program's code: the deadline is the absolute time last armed on a timerfd
 * (timerfd_settime), the wake-up the moment the program reads that timerfd.
 *
 *   LD_PRELOAD=bench-tick-shim.so BENCH_TICK_LOG=FILE PROGRAM
 *
 * At exit, or at a SIGTERM that the program leaves to its default, FILE gets
 * "due actual" for each wake-up, in milliseconds of the monotonic clock with
 * fractions; a read that finds nothing (re-armed in between) is no wake-up.
 * The log is kept in memory until then, so that no write falls between two
 * ticks. Only the program's own process logs: the shim takes both variables
 * out of the environment as it loads, so that no child (dbus-launch, a
 * helper) preloads it or overwrites the log when it ends.
 */

#define _GNU_SOURCE

#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

enum { kMaxFds = 1024, kMaxTicks = 1 << 21 };

struct Tick {
    double due;
    double actual;
};

static double armedAt[kMaxFds]; /* 0: not a timerfd armed at an absolute time */
static struct Tick* ticks;
static size_t tickCount;

// The next definition of `name` into the function pointer at `real`. ISO C
// has no conversion from dlsym's object pointer to a function pointer; POSIX
// guarantees their representations agree, so the bytes are copied.
static void nextSymbol(const char* name, void* real, size_t size)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    memcpy(real, &symbol, size);
}

static double toMs(const struct timespec* t) { return t->tv_sec * 1e3 + t->tv_nsec / 1e6; }

int timerfd_settime(int fd, int flags, const struct itimerspec* value, struct itimerspec* old)
{
    static int (*real)(int, int, const struct itimerspec*, struct itimerspec*);
    if (!real)
        nextSymbol("timerfd_settime", &real, sizeof real);
    if (fd >= 0 && fd < kMaxFds)
        armedAt[fd] = (flags & TFD_TIMER_ABSTIME) && value ? toMs(&value->it_value) : 0;
    return real(fd, flags, value, old);
}

ssize_t read(int fd, void* buffer, size_t size)
{
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        nextSymbol("read", &real, sizeof real);
    const double due = fd >= 0 && fd < kMaxFds ? armedAt[fd] : 0;
    struct timespec now;
    if (due > 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    const ssize_t got = real(fd, buffer, size);
    if (due > 0 && got == (ssize_t)sizeof(uint64_t)) {
        if (!ticks)
            ticks = malloc(sizeof *ticks * kMaxTicks);
        if (ticks && tickCount < kMaxTicks)
            ticks[tickCount++] = (struct Tick){due, toMs(&now)};
    }
    return got;
}

static int written;
static char* logPath;

__attribute__((destructor)) static void writeLog(void)
{
    if (written)
        return;
    written = 1;
    FILE* log = logPath ? fopen(logPath, "w") : NULL;
    if (!log)
        return;
    for (size_t i = 0; i < tickCount; ++i)
        fprintf(log, "%.3f %.3f\n", ticks[i].due, ticks[i].actual);
    fclose(log);
}

static void terminated(int signal)
{
    writeLog();
    struct sigaction standard = {0};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, NULL);
    raise(signal);
}

__attribute__((constructor)) static void watchForTermination(void)
{
    const char* path = getenv("BENCH_TICK_LOG");
    if (path)
        logPath = strdup(path);
    unsetenv("BENCH_TICK_LOG");
    unsetenv("LD_PRELOAD");
    struct sigaction action = {0};
    action.sa_handler = terminated;
    sigaction(SIGTERM, &action, NULL);
}
