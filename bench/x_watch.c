/*
 * Helpers for programs that watch another program's windows through Xlib. A caller opens the
 * display first, which also installs an error handler for the whole process, then searches windows
 * and asks for the extensions over that connection. The searches count on that handler, since a
 * window can be destroyed between being listed and being queried.
 */
#define _DEFAULT_SOURCE

#include "x_watch.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Xlib's default handler ends the process on a protocol error; returning from this one lets the
   failed call report failure to its caller instead. */
static int ignoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

Display* openWatchedDisplay(const char* program)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open the display\n", program);
        return NULL;
    }
    XSetErrorHandler(ignoreErrors);
    return display;
}

int viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

Window findCaption(Display* display, Window under, const char* caption, int mustBeViewable)
{
    char* name = NULL;
    if (XFetchName(display, under, &name) && name) {
        const int same = strcmp(name, caption) == 0;
        XFree(name);
        /* A matching window that is not viewable does not end the search: its children and later
           siblings are still tried. */
        if (same && (!mustBeViewable || viewable(display, under)))
            return under;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == None; ++i)
            found = findCaption(display, children[i], caption, mustBeViewable);
        if (children)
            XFree(children);
    }
    return found;
}

int hasDamageAndXTest(Display* display, const char* program, int* damageEvent)
{
    int damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, damageEvent, &damageError)
        || !XTestQueryExtension(display, &xtest, &xtest, &major, &minor)) {
        fprintf(stderr, "%s: the display lacks DAMAGE or XTEST\n", program);
        return 0;
    }
    return 1;
}
