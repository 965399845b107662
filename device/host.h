#pragma once

#include <cstdint>
#include <string>

namespace chompalot {

struct LocalTime {
    int year = 2026;
    int month = 1;  // 1 … 12
    int day = 1;    // 1 … 31
    int hour = 0;   // 0 … 23
    int minute = 0; // 0 … 59
};

enum class BoxIcon { Error, None };
enum class Link { Email, Http };

// What the world outside offers: the screen, dialogs, the window system and
// the shell. The Qt frontend and the replay tool each implement it.
class HostServices {
public:
    virtual ~HostServices() = default;

    virtual int screenWidth() = 0;

    virtual void beep() = 0;
    // Modal to the user, who answers it with its one OK button; the handler
    // goes on at once, as if it had been answered then (the real program
    // keeps the user's input back until it is dismissed).
    virtual void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) = 0;
    // A file relative to the current directory, handed to the desktop as a file.
    virtual void openDocument(const std::string& relativePath) = 0;
    virtual void openLink(Link link) = 0;
    // Shows the About box, or brings it to the front when it is shown.
    virtual void showAbout() = 0;

    // Brings the shown launcher in front of the device window.
    virtual void bringLauncherForward() = 0;

    // The program ends: the event loop stops once the current handler returns.
    // Asking again does nothing more.
    virtual void endProgram() = 0;
};

// Everything the logic needs from the world outside: its services and the
// wall clock, which the session reads on its own time line (so that a replay
// reads what the live program read). The logic never reaches past it.
class Host : public HostServices {
public:
    // Milliseconds since midnight of universal time, the seed of Randomize.
    virtual uint32_t utcMillisecondsOfDay() = 0;
    virtual LocalTime localTime() = 0;
};

} // namespace chompalot
