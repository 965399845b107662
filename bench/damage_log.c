/* What a window repaints, seen from the X server: each repaint's rectangles
 * (DAMAGE reports them one by one; those within 3 ms of each other are one
 * repaint), one repaint a line as "X,Y,W,H X,Y,W,H ...", in the window's
 * pixels. The bare window then repaints the same areas, so that the baseline
 * of the CPU in play puts as many pixels on the screen as the program did.
 *
 *   bench-damage-log CAPTION SECONDS FILE
 *
 * It watches the viewable window of that caption for SECONDS, then writes
 * FILE; "ready" on standard output once it watches. */
#define _DEFAULT_SOURCE

#include "x_watch.h"

#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* A repaint's rectangles are written as it ends; one of more rectangles (a
 * whole window's first picture) is cut at this many. */
enum { kMostRects = 512 };

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: bench-damage-log CAPTION SECONDS FILE\n");
        return 2;
    }
    const double seconds = atof(argv[2]);
    Display* display = openWatchedDisplay("bench-damage-log");
    if (!display)
        return 2;
    int damageEvent = 0;
    if (!hasDamageAndXTest(display, "bench-damage-log", &damageEvent))
        return 2;
    Window window = None;
    const double lookUntil = nowMs() + 20000;
    while ((window = findCaption(display, DefaultRootWindow(display), argv[1], 1)) == None && nowMs() < lookUntil) {
        const struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    if (window == None) {
        fprintf(stderr, "bench-damage-log: no window \"%s\"\n", argv[1]);
        return 1;
    }
    FILE* out = fopen(argv[3], "w");
    if (!out) {
        fprintf(stderr, "bench-damage-log: cannot write %s\n", argv[3]);
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    /* A new damage object first reports the whole window (for a shaped one,
     * every rectangle of its shape): nothing was repainted. */
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    printf("ready\n");
    fflush(stdout);

    const double end = nowMs() + seconds * 1000;
    XRectangle rects[kMostRects];
    int count = 0;
    Time last = 0;
    long repaints = 0;
    for (;;) {
        if (!XPending(display)) {
            if (nowMs() >= end)
                break;
            const struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, NULL);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify)
            continue;
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        if (count > 0 && damage->timestamp - last > 3) {
            for (int i = 0; i < count; ++i)
                fprintf(out, "%s%d,%d,%d,%d", i ? " " : "", rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            fputc('\n', out);
            ++repaints;
            count = 0;
        }
        last = damage->timestamp;
        if (count < kMostRects)
            rects[count++] = damage->area;
    }
    for (int i = 0; i < count; ++i)
        fprintf(out, "%s%d,%d,%d,%d", i ? " " : "", rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (count > 0) {
        fputc('\n', out);
        ++repaints;
    }
    fclose(out);
    printf("%ld repaints\n", repaints);
    XCloseDisplay(display);
    return 0;
}
