#pragma once

#include "device/host.h"

namespace chompalot {

class QtFrontend;

// The outside world of the real program: the primary screen, Qt's dialogs
// and desktop services, and the frontend's windows. The time of day comes
// from the session, on the machine's clock.
class QtHost final : public HostServices {
public:
    // The windows that the menu commands and message boxes reach; set before the program starts.
    void attach(QtFrontend& frontend) { frontend_ = &frontend; }
    bool ended() const { return ended_; }

    int screenWidth() override;
    void beep() override;
    void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) override;
    void openDocument(const std::string& relativePath) override;
    void openLink(Link link) override;
    void showAbout() override;
    void bringLauncherForward() override;
    void endProgram() override;

private:
    // The frontend's; nothing is zoomed before it is attached.
    int zoom() const;

    QtFrontend* frontend_ = nullptr;
    bool ended_ = false;
    int openErrorBoxes_ = 0;
};

} // namespace chompalot
