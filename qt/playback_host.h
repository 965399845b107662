#pragma once

#include <cstdint>
#include <optional>

#include "device/host.h"
#include "session/machine_clock.h"

namespace chompalot {

class QtFrontend;

// The outside world of a playback. A script is a file people share, and
// watching one must be as safe as viewing a picture: what it asks of the
// world beyond the program's own windows is traced as the logic asks it but
// done nowhere. Its links, readme and whatsnew open nothing, its beeps sound
// at most once a second, and the About box, after its first showing, comes to
// the front without taking the keyboard from the device, where Esc ends the
// playback. The rest goes to the real host as it is.
class PlaybackHost final : public HostServices {
public:
    PlaybackHost(HostServices& host, const session::MachineClock& machine) : host_(host), machine_(machine) {}
    void attach(QtFrontend& frontend) { frontend_ = &frontend; }

    int screenWidth() override { return host_.screenWidth(); }
    void beep() override;
    void messageBox(BoxIcon icon, const std::string& caption, const std::string& text) override
    {
        host_.messageBox(icon, caption, text);
    }
    void openDocument(const std::string&) override {}
    void openLink(Link) override {}
    void showAbout() override;
    void bringLauncherForward() override { host_.bringLauncherForward(); }
    void endProgram() override { host_.endProgram(); }

private:
    HostServices& host_;
    const session::MachineClock& machine_;
    QtFrontend* frontend_ = nullptr;
    std::optional<int64_t> lastBeepMs_;
    bool aboutShown_ = false;
};

} // namespace chompalot
