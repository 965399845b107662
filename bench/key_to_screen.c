/* Key to screen through the X server: a key press sent with XTest to a
 * window, to the first damage of that window that follows (DAMAGE
 * extension), as a person would see it. Two windows take turns press by
 * press, on one display, so that both meet the same server and the same
 * machine: the program and its baseline.
 *
 *   bench-key-to-screen COUNT CAPTION_A CAPTION_B
 *
 * Each window is given the keyboard before its press; after the press has
 * been answered and a pause, its release, timed the same way, and a pause.
 * Prints "a press MS WxH" or "b release MS WxH" a line (WxH: the first damaged
 * rectangle), one for each key event that was answered within half a second,
 * and on standard error how many were not.
 */

#define _DEFAULT_SOURCE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "x_watch.h"

/* Waits until `window` is damaged or `limit` passes; the time of the damage,
 * or -1, and the damaged rectangle in `area`. */
static double waitForDamage(Display* display, int damageEvent, Window window, double limit, XRectangle* area)
{
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify && ((XDamageNotifyEvent*)&event)->drawable == window) {
                *area = ((XDamageNotifyEvent*)&event)->area;
                return nowMs();
            }
        }
        const double left = limit - nowMs();
        if (left <= 0)
            return -1;
        poll(&connection, 1, (int)left + 1);
    }
}

/* Drops every event that comes within `ms`. */
static void settle(Display* display, double ms)
{
    const double until = nowMs() + ms;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (nowMs() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        poll(&connection, 1, 2);
    }
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: bench-key-to-screen COUNT CAPTION_A CAPTION_B\n");
        return 2;
    }
    const int count = atoi(argv[1]);
    Display* display = openWatchedDisplay("bench-key-to-screen");
    if (!display)
        return 2;
    int damageEvent = 0;
    if (!hasDamageAndXTest(display, "bench-key-to-screen", &damageEvent))
        return 2;
    Window windows[2];
    for (int w = 0; w < 2; ++w) {
        windows[w] = findCaption(display, DefaultRootWindow(display), argv[2 + w], 1);
        if (windows[w] == None) {
            fprintf(stderr, "bench-key-to-screen: no window \"%s\"\n", argv[2 + w]);
            return 1;
        }
        XDamageCreate(display, windows[w], XDamageReportRawRectangles);
    }
    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Left), XKeysymToKeycode(display, XK_Right)};
    srand(12345);
    int unanswered = 0;
    for (int i = 0; i < 2 * count; ++i) {
        const int w = i % 2;
        XSetInputFocus(display, windows[w], RevertToParent, CurrentTime);
        XSync(display, False);
        settle(display, 40 + rand() % 20);
        const KeyCode key = keys[(i / 2) % 2];
        for (int down = 1; down >= 0; --down) {
            const double sent = nowMs();
            XTestFakeKeyEvent(display, key, down, CurrentTime);
            XFlush(display);
            XRectangle area = {0, 0, 0, 0};
            const double damaged = waitForDamage(display, damageEvent, windows[w], sent + 500, &area);
            if (damaged < 0)
                ++unanswered;
            else
                printf("%c %s %.3f %dx%d\n", w ? 'b' : 'a', down ? "press" : "release", damaged - sent, area.width,
                       area.height);
            settle(display, 20 + rand() % 20);
        }
    }
    fprintf(stderr, "bench-key-to-screen: %d key events unanswered\n", unanswered);
    XCloseDisplay(display);
    return 0;
}
