/* PLAY to the device on the screen: clicks the launcher's PLAY through XTest
 * and tells how long after the button's release the device window's picture
 * was on the screen: the last damage to the window before 300 ms pass
 * without any (DAMAGE extension), as bench-map-wait takes a first picture.
 * The device window may come into being on the X server only then: every
 * window created from the click on is watched.
 *
 *   bench-play-to-device LAUNCHER_CAPTION DEVICE_CAPTION X Y
 *
 * X and Y are PLAY's place in the launcher. Prints the milliseconds.
 */

#define _DEFAULT_SOURCE

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "x_watch.h"

/* Reports the damage to every window of that caption under `under`. */
static void watchCaption(Display* display, Window under, const char* caption)
{
    char* name = NULL;
    if (XFetchName(display, under, &name) && name) {
        if (strcmp(name, caption) == 0)
            XDamageCreate(display, under, XDamageReportRawRectangles);
        XFree(name);
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watchCaption(display, children[i], caption);
        if (children)
            XFree(children);
    }
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: bench-play-to-device LAUNCHER_CAPTION DEVICE_CAPTION X Y\n");
        return 2;
    }
    Display* display = openWatchedDisplay("bench-play-to-device");
    if (!display)
        return 2;
    int damageEvent = 0;
    if (!hasDamageAndXTest(display, "bench-play-to-device", &damageEvent))
        return 2;
    const Window root = DefaultRootWindow(display);
    Window launcher = None;
    for (int i = 0; i < 1000 && launcher == None; ++i) {
        launcher = findCaption(display, root, argv[1], 1);
        if (launcher == None)
            usleep(20000);
    }
    if (launcher == None) {
        fprintf(stderr, "bench-play-to-device: no launcher \"%s\" on the screen\n", argv[1]);
        return 1;
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    /* The windows of the device's caption made already, unmapped, are watched
     * from now on: the device's popup menu carries the same title, and the
     * device is the one of them that PLAY maps. */
    watchCaption(display, root, argv[2]);
    Window device = None;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, launcher, root, atoi(argv[3]), atoi(argv[4]), &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    usleep(50000);
    const double released = nowMs();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);

    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    double damagedAt = -1, quietSince = released;
    while ((damagedAt < 0 || nowMs() - quietSince < 300) && nowMs() - released < 10000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && device == None)
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            else if (event.type == MapNotify && device == None) {
                char* name = NULL;
                if (XFetchName(display, event.xmap.window, &name) && name) {
                    if (strcmp(name, argv[2]) == 0)
                        device = event.xmap.window;
                    XFree(name);
                }
            } else if (event.type == damageEvent + XDamageNotify && device != None
                       && ((XDamageNotifyEvent*)&event)->drawable == device)
                damagedAt = quietSince = nowMs();
        }
        poll(&connection, 1, 10);
    }
    if (damagedAt < 0) {
        fprintf(stderr, "bench-play-to-device: the device window showed nothing\n");
        return 1;
    }
    printf("%.3f\n", damagedAt - released);
    XCloseDisplay(display);
    return 0;
}
