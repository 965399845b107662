#pragma once

#include <memory>

#include "shell/pictures/picture_set.h"
#include "shell/program.h"
#include "shell/qt/about_box.h"
#include "shell/qt/clock_driver.h"
#include "shell/qt/device_window.h"
#include "shell/qt/launcher_dialog.h"
#include "shell/qt/popup_menu.h"

namespace chompalot {

// The program's three windows and its clock on Qt, around the program's
// logic. Every Qt event that reaches the logic ends with `refresh`.
class QtFrontend {
public:
    // Creates the device window, then the launcher, then the hidden About box.
    QtFrontend(Program& program, const Clock& clock, const PictureSet& pictures);

    // Runs the program's start and brings its windows on the screen: the
    // device window where the logic has it (off the screen), the launcher
    // centred in front of it.
    void start();

    // Shows what the last handler changed, in the device window and the
    // launcher, and re-arms the clock.
    void refresh();
    // Gives the device window the keyboard, as the window system does with
    // the main window when a window in front of it goes away.
    void takeKeyboard();

    DeviceWindow& device() { return *device_; }
    LauncherDialog& launcher() { return *launcher_; }
    AboutBox& about() { return *about_; }
    PopupMenu& menu() { return *menu_; }
    ClockDriver& clockDriver() { return driver_; }

private:
    void syncLauncher();

    Program& program_;
    ClockDriver driver_;
    std::unique_ptr<DeviceWindow> device_;
    std::unique_ptr<LauncherDialog> launcher_;
    std::unique_ptr<AboutBox> about_;
    std::unique_ptr<PopupMenu> menu_;
};

} // namespace chompalot
