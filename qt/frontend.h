#pragma once

#include <functional>
#include <memory>

#include "platform/pictures/picture_set.h"
#include "qt/about_box.h"
#include "qt/x11_window_lost.h"
#include "qt/clock_driver.h"
#include "qt/controls_dialog.h"
#include "qt/device_widget.h"
#include "qt/launcher_dialog.h"
#include "qt/pad_input.h"
#include "qt/popup_menu.h"

namespace chompalot {

// The program's three windows and its clock on Qt, around the session that
// runs the program's logic. Every Qt event that reaches the logic goes to
// the session as an input and ends with `refresh`.
class QtFrontend {
public:
    // Creates the device window, then the launcher. The About box is built
    // when it is first shown: nobody sees it before. Every window is drawn at
    // `zoom`; a zoom chosen in the menu is kept in `store`, beside the
    // session's values but never through the session: the logic learns only
    // the screen and the place that it gives the device. `wake` is the clock
    // driver's timer, for the session's clock.
    QtFrontend(session::LiveSession& session, PictureSource pictures, SettingsStore& store, int zoom,
               WakeTimer wake = WakeTimer::Qt);

    // Runs the program's start and brings the launcher on the screen, centred;
    // the device window waits, unmapped, where the logic has it (off the
    // screen) until PLAY takes the launcher away.
    void start();
    // `then` runs once the launcher is on the screen (when the launcher is
    // not shown, at the start), for what nobody sees before: set before `start`.
    void whenOnScreen(std::function<void()> then) { onScreen_ = std::move(then); }

    // Hands an input to the session, and shows what it changed.
    void input(const session::Action& action);
    // Shows what the last handler changed, in the device window and the
    // launcher, and re-arms the clock.
    void refresh();
    // Gives the device window the keyboard, as the window system does with
    // the main window when a window in front of it goes away.
    void takeKeyboard();

    DeviceWindow& device() { return *device_; }
    // Null once PLAY has put the device on the screen: the launcher never
    // comes back, and what it held is freed.
    LauncherDialog* launcher() { return launcher_.get(); }
    AboutBox& about();
    PopupMenu& menu();
    PadInput& pads() { return *pads_; }
    ControlsChooser& controlsChooser();
    ClockDriver& clockDriver() { return driver_; }

    // At once for the device window, a game going on undisturbed, its top
    // edge and centre kept on the screen as far as it stays wholly on it, and
    // for an About box that is up; the menu and the message boxes take it
    // when they next open.
    // Kept as the user's choice.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

private:
    void syncLauncher();
    // Gives the logic the screen's width at the zoom.
    void tellScreen();
    // Shows the device window where the logic has it, once.
    void showDevice();
    void makeMenu();

    session::LiveSession& session_;
    PictureSource pictures_;
    SettingsStore& store_;
    int zoom_;
    ClockDriver driver_;
    std::unique_ptr<DeviceWindow> device_;
    std::unique_ptr<LauncherDialog> launcher_;
    std::unique_ptr<AboutBox> about_;
    // Another client may destroy a window: the launcher's loss is Exit, a
    // lost About box is built anew when next shown.
    std::unique_ptr<X11WindowLost> launcherLost_;
    std::unique_ptr<X11WindowLost> aboutLost_;
    bool aboutGone_ = false;
    bool deviceShownOnce_ = false;
    std::unique_ptr<PopupMenu> menu_;
    std::unique_ptr<PadInput> pads_;
    std::function<void()> onScreen_;
    // Before the windows and the pads it acts on are gone.
    std::unique_ptr<ControlsChooser> controlsChooser_;
};

} // namespace chompalot
