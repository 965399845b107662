/*
 * Wraps one X connection, opened in the constructor and closed in the destructor, for reading
 * pixels and window lists, painting the root, asking windows to close and standing in for a dock
 * or window manager. Both public grabs end in grabArea, which clips the request and marks the
 * pixels it really read. Requests that change the display end with a sync or flush, so they don't
 * linger in Xlib's output buffer. Failures that are detected here end the process through fail
 * instead of returning an error.
 */
#include "tests/display/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace chompalot {

namespace {

::Display* dpy(void* display) { return static_cast<::Display*>(display); }

// Exits with status 2. std::exit does not unwind the stack, so a local XDisplay's destructor does
// not run.
[[noreturn]] void fail(const char* message)
{
    std::cerr << "probe: " << message << '\n';
    std::exit(2);
}

// Scales one colour field to 0..255, whatever its width. With mask 0xf800 the shift is 11 and the
// mask becomes 31, so a field of 16 gives 16 * 255 / 31 = 131 and a field of 31 gives 255.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    // A zero mask yields 0 and avoids dividing by zero.
    return static_cast<uint8_t>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
}

} // namespace

XDisplay::XDisplay() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        fail("cannot open the display");
}

XDisplay::~XDisplay() { XCloseDisplay(dpy(display_)); }

// Translates the window's own (0, 0) into root coordinates, which also works when a manager has
// reparented the window into a frame.
std::pair<int, int> XDisplay::origin(unsigned long window) const
{
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(dpy(display_), window, DefaultRootWindow(dpy(display_)), 0, 0, &x, &y, &child))
        fail("the window is on another screen");
    return {x, y};
}

ScreenArea XDisplay::grab(int left, int top, int width, int height) const
{
    ::Display* d = dpy(display_);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes(d, root, &rootAttributes);
    return grabArea(root, left, top, width, height, rootAttributes.width, rootAttributes.height);
}

// Coordinates start at the window's own top left corner, inside its border, not at the root's.
ScreenArea XDisplay::grabOwn(unsigned long window, int width, int height) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy(display_), window, &attributes))
        fail("no such window");
    return grabArea(window, 0, 0, width, height, attributes.width, attributes.height);
}

// Pixels outside the drawable stay white with known at 0. With left = -10 and width = 100 on a
// wide drawable, columns 0 to 89 are read and land in columns 10 to 99 of the result.
ScreenArea XDisplay::grabArea(unsigned long drawable, int left, int top, int width, int height, int drawableWidth,
                              int drawableHeight) const
{
    ScreenArea area{RgbImage(width, height, kWhite), std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    ::Display* d = dpy(display_);
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, drawableWidth);
    const int y1 = std::min(top + height, drawableHeight);
    // With no overlap there is nothing to request, and XGetImage would raise a protocol error on
    // an empty rectangle.
    if (x1 <= x0 || y1 <= y0)
        return area;
    XImage* image = XGetImage(d, drawable, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image)
        fail("cannot read the screen");
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned long pixel = XGetPixel(image, x - x0, y - y0);
            area.image.set(x - left, y - top,
                           {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                            channel(pixel, image->blue_mask)});
            // Row-major, one byte per pixel; this tells a white pixel that was read from the white
            // fill.
            area.known[static_cast<std::size_t>(y - top) * width + (x - left)] = 1;
        }
    XDestroyImage(image);
    return area;
}

std::vector<MappedWindow> XDisplay::mappedWindows() const
{
    ::Display* d = dpy(display_);
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &rootReturn, &parent, &children, &count))
        fail("cannot list the windows");
    std::vector<MappedWindow> windows;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        // The parent is the root, so a.x and a.y are already root coordinates.
        MappedWindow w{children[i], a.x, a.y, a.width, a.height, a.override_redirect != 0, {}};
        char* name = nullptr;
        // A window without a name is still listed, with an empty one.
        if (XFetchName(d, children[i], &name) && name) {
            w.name = name;
            XFree(name);
        }
        windows.push_back(std::move(w));
    }
    if (children)
        XFree(children);
    return windows;
}

void XDisplay::paintRoot(Rgb colour) const
{
    ::Display* d = dpy(display_);
    XColor xcolour{};
    // Multiplying by 257 stretches 8 bits over X's 16-bit range: 255 becomes 65535, and 0 stays 0.
    xcolour.red = static_cast<unsigned short>(colour.r * 257);
    xcolour.green = static_cast<unsigned short>(colour.g * 257);
    xcolour.blue = static_cast<unsigned short>(colour.b * 257);
    xcolour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &xcolour))
        fail("cannot allocate the root's colour");
    XSetWindowBackground(d, DefaultRootWindow(d), xcolour.pixel);
    // Setting the background alone repaints nothing; the clear makes it visible.
    XClearWindow(d, DefaultRootWindow(d));
    XSync(d, False);
}

void XDisplay::requestClose(unsigned long window) const
{
    ::Display* d = dpy(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, so no manager is involved.
    if (!XSendEvent(d, window, False, NoEventMask, &event))
        fail("cannot send the close request");
    XSync(d, False);
}

// The dock belongs to this connection and disappears when the XDisplay is destroyed, so the object
// must outlive its use.
void XDisplay::mapTopDock(int height) const
{
    ::Display* d = dpy(display_);
    const int width = DisplayWidth(d, DefaultScreen(d));
    const Window dock = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, BlackPixel(d, DefaultScreen(d)));
    XStoreName(d, dock, "top bar");
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    // Format 32 data is passed as an array of longs, even where long has 64 bits; Atom and the
    // strut array both fit that.
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // Left, right, top, bottom, then the first and last column or row of
    // each: the top rows over the screen's whole width.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    // For a height of 30 on a screen 1280 wide, entry 2 is 30 and entries 8 and 9 are 0 and 1279.
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    // Mapped last, so a manager handling the map request finds the type and struts already set.
    XMapWindow(d, dock);
    XSync(d, False);
}

void XDisplay::askManagerToClose(unsigned long window) const
{
    ::Display* d = dpy(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager or taskbar, on the user's behalf
    // Sent to the root with the substructure masks, so it reaches the manager, which selects them
    // there; the window is named only inside the event.
    if (!XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event))
        fail("cannot send the close request to the manager");
    XSync(d, False);
}

// A window manager of the fewest lines: it takes the root's
// SubstructureRedirect, grants every configure request and maps every window
// but those named `neverMap`, whose map requests it drops.
void XDisplay::runStubManager(const std::string& neverMap) const
{
    ::Display* d = dpy(display_);
    // Only one client may hold this selection. If another has it, the sync brings the error back
    // before "ready" is printed.
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
    XSync(d, False);
    // std::endl flushes, so a process waiting on a pipe sees the line before the endless loop
    // starts.
    std::cout << "ready" << std::endl;
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = event.xconfigurerequest;
            // The fields follow XWindowChanges' order, and value_mask tells the server which of
            // them the client really asked for.
            XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &changes);
        } else if (event.type == MapRequest) {
            char* name = nullptr;
            // The match is exact and case-sensitive; a window without a name is mapped. The
            // comparison must come before the name is freed.
            const bool dropped = XFetchName(d, event.xmaprequest.window, &name) && name && neverMap == name;
            if (name)
                XFree(name);
            if (!dropped)
                XMapWindow(d, event.xmaprequest.window);
        }
        XFlush(d);
    }
}

} // namespace chompalot
