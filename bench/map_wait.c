/* Starts a program and tells how long after its exec a top-level window with
 * a given caption became viewable, by watching the root window's MapNotify
 * events (and, for a window mapped before its caption was set, its property
 * changes). Prints the milliseconds on standard output.
 *
 *   bench-map-wait [--caption TEXT] [--timeout MS] [--keep] [--pixels] [--cpu N] -- PROGRAM ARGS...
 *
 * With --pixels it also tells when the window's first picture was on the
 * screen: every window the program creates is watched through the DAMAGE
 * extension from its creation on, and the time printed after the map is that
 * of the last damage to the window before 300 ms pass without any (the
 * server's own background fill at the map is damage too, so the last one is
 * the program's drawing). With --keep the program's process id follows.
 *
 * Without --keep the program is ended (SIGTERM, then SIGKILL) once its window
 * is up; with --keep it runs on and its process id follows the time. Exits 1
 * when the window does not come within the timeout or the program dies first.
 * With --cpu the program runs on that core alone, pinned between the fork and
 * the exec so that no launcher of its own adds to the time.
 */

#define _GNU_SOURCE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "x_watch.h"

static int captionIs(Display* display, Window window, const char* caption)
{
    Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int same = 0;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        same = type == utf8 && strlen(caption) == count && memcmp(data, caption, count) == 0;
        XFree(data);
        if (same)
            return 1;
    }
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
        same = strcmp(name, caption) == 0;
        XFree(name);
    }
    return same;
}

static void endChild(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv)
{
    const char* caption = "About Chompalot...";
    double timeout = 10000;
    int keep = 0;
    int pixels = 0;
    int cpu = -1;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (strcmp(argv[i], "--caption") == 0 && i + 1 < argc)
            caption = argv[++i];
        else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (strcmp(argv[i], "--keep") == 0)
            keep = 1;
        else if (strcmp(argv[i], "--pixels") == 0)
            pixels = 1;
        else if (strcmp(argv[i], "--cpu") == 0 && i + 1 < argc)
            cpu = atoi(argv[++i]);
        else {
            fprintf(stderr, "usage: bench-map-wait [--caption TEXT] [--timeout MS] [--keep] [--pixels] [--cpu N] -- PROGRAM ARGS...\n");
            return 2;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "bench-map-wait: no program given\n");
        return 2;
    }

    Display* display = openWatchedDisplay("bench-map-wait");
    if (!display)
        return 2;
    int damageEvent = 0, damageError = 0;
    if (pixels && !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "bench-map-wait: the display has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    pid_t child = fork();
    if (child < 0) {
        perror("bench-map-wait: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0)
                _exit(126);
        }
        /* A program that runs on must not hold our output open. */
        if (keep) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDOUT_FILENO);
        }
        execvp(argv[i], argv + i);
        _exit(127);
    }

    double mappedAt = -1;
    Window mapped = None;
    double damagedAt = -1;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (mappedAt < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = None;
            if (event.type == CreateNotify && pixels) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
                continue;
            }
            if (pixels && event.type == damageEvent + XDamageNotify) {
                damagedAt = nowMs();
                continue;
            }
            if (event.type == MapNotify)
                window = event.xmap.window;
            else if (event.type == PropertyNotify)
                window = event.xproperty.window;
            else
                continue;
            if (captionIs(display, window, caption) && viewable(display, window)) {
                mappedAt = nowMs();
                mapped = window;
                break;
            }
            if (event.type == MapNotify)
                XSelectInput(display, window, PropertyChangeMask);
        }
        if (mappedAt >= 0)
            break;
        const double left = start + timeout - nowMs();
        if (left <= 0 || waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "bench-map-wait: no window \"%s\" came up\n", caption);
            if (waitpid(child, NULL, WNOHANG) == 0)
                endChild(child);
            return 1;
        }
        if (poll(&connection, 1, left < 50 ? (int)left + 1 : 50) < 0 && errno != EINTR)
            return 2;
    }

    if (pixels) {
        /* Damage to the mapped window only, from the map on. */
        damagedAt = -1;
        double quietSince = nowMs();
        while (nowMs() - quietSince < 300 && nowMs() - start < timeout) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify
                    && ((XDamageNotifyEvent*)&event)->drawable == mapped) {
                    damagedAt = nowMs();
                    quietSince = damagedAt;
                }
            }
            poll(&connection, 1, 10);
        }
        if (damagedAt < 0) {
            fprintf(stderr, "bench-map-wait: no picture came in window \"%s\"\n", caption);
            endChild(child);
            return 1;
        }
        if (keep) {
            printf("%.3f %.3f %d\n", mappedAt - start, damagedAt - start, (int)child);
        } else {
            printf("%.3f %.3f\n", mappedAt - start, damagedAt - start);
            endChild(child);
        }
        XCloseDisplay(display);
        return 0;
    }
    if (keep) {
        printf("%.3f %d\n", mappedAt - start, (int)child);
    } else {
        printf("%.3f\n", mappedAt - start);
        endChild(child);
    }
    XCloseDisplay(display);
    return 0;
}
