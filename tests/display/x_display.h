#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/pictures/image.h"

namespace chompalot {

// A part of the screen as read back: pixels that lie off the screen are
// unknown.
struct ScreenArea {
    RgbImage image;
    std::vector<uint8_t> known;
    bool isKnown(int x, int y) const { return known[static_cast<std::size_t>(y) * image.width + x] != 0; }
};

struct MappedWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false;
    std::string name;
};

// The connection to the X server named by $DISPLAY; the Xlib types stay in
// its source so that they cannot clash with the program's names.
class XDisplay {
public:
    XDisplay(); // exits with a message when there is no display
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Where a window's top-left corner lies on the screen.
    std::pair<int, int> origin(unsigned long window) const;
    ScreenArea grab(int left, int top, int width, int height) const;
    // The top-left WIDTH x HEIGHT of a window's own picture, read from the
    // window rather than the screen: a compositor's screen cannot be read.
    ScreenArea grabOwn(unsigned long window, int width, int height) const;
    // The mapped children of the root window, bottom to top.
    std::vector<MappedWindow> mappedWindows() const;
    void paintRoot(Rgb colour) const;
    // What a window manager sends when the user closes the window.
    void requestClose(unsigned long window) const;
    // What a taskbar sends the window manager to have it close the window
    // (_NET_CLOSE_WINDOW).
    void askManagerToClose(unsigned long window) const;
    // Maps a dock window across the screen's top, HEIGHT pixels high, that
    // reserves those rows (_NET_WM_STRUT_PARTIAL), as a desktop's top bar
    // does; it stays while this connection lasts.
    void mapTopDock(int height) const;
    // Runs until killed, as the display's window manager (see the source).
    [[noreturn]] void runStubManager(const std::string& neverMap) const;

private:
    ScreenArea grabArea(unsigned long drawable, int left, int top, int width, int height, int drawableWidth,
                        int drawableHeight) const;

    void* display_;
};

} // namespace chompalot
