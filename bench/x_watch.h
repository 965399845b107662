/* What the programs that watch the X server from outside share: a steady
 * clock in milliseconds, a display connection that outlives the windows it
 * watches, windows found by caption and the extensions that time them. */
#ifndef CHOMPALOT_BENCH_X_WATCH_H
#define CHOMPALOT_BENCH_X_WATCH_H

#include <X11/Xlib.h>

double nowMs(void);

/* The display of $DISPLAY, or NULL after telling so on standard error under
 * the program's name. Errors from windows that went away while watched are
 * ignored. */
Display* openWatchedDisplay(const char* program);

int viewable(Display* display, Window window);

/* The window of that caption under `under` (itself included), or None; with
 * mustBeViewable only a mapped one. */
Window findCaption(Display* display, Window under, const char* caption, int mustBeViewable);

/* Whether the display has the DAMAGE and XTEST extensions, telling on
 * standard error under the program's name when not; DAMAGE's first event
 * number in `damageEvent`. */
int hasDamageAndXTest(Display* display, const char* program, int* damageEvent);

#endif
