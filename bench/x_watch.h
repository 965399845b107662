/* What the programs that watch the X server from outside share: a steady
 * clock in milliseconds and a display connection that outlives the windows
 * it watches. */
#ifndef CHOMPALOT_BENCH_X_WATCH_H
#define CHOMPALOT_BENCH_X_WATCH_H

#include <X11/Xlib.h>

double nowMs(void);

/* The display of $DISPLAY, or NULL after telling so on standard error under
 * the program's name. Errors from windows that went away while watched are
 * ignored. */
Display* openWatchedDisplay(const char* program);

int viewable(Display* display, Window window);

#endif
