// Pads through SDL's game-controller part, for the device window.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "shell/player_controls.h"

class QSocketNotifier;

namespace chompalot {

class DeviceWindow;
class DeviceWatch;
class SdlPads;
class VirtualPads;
struct PadEvent;

// Nothing of this costs a player without a pad: SDL is not loaded before
// PLAY (the device window's first show), and then only once the kernel lists
// a pad; new devices are noticed through inotify, never a timer; SDL is
// polled only while a pad is attached. A pad reaches the logic only while the
// device window has the keyboard and no box or dialog of the program is up;
// what it held is released when it goes.
class PadInput final : public QObject {
public:
    explicit PadInput(DeviceWindow& device);
    ~PadInput() override;

    // While set, a pad button pressed goes here instead (the Controls dialog
    // listening for one).
    void setListener(std::function<void(PadButton)> listener) { listener_ = std::move(listener); }
    // Whether SDL's game-controller part is open, and the pads attached.
    bool sdlOpen() const { return pads_ != nullptr; }
    int attached() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void devicesChanged();
    void openPads();
    void poll();
    void handle(const PadEvent& event);
    void readAid();

    DeviceWindow& device_;
    std::function<void(PadButton)> listener_;
    bool started_ = false;
    std::unique_ptr<DeviceWatch> watch_;
    QSocketNotifier* watchNotifier_ = nullptr;
    std::unique_ptr<SdlPads> pads_;
    std::unique_ptr<VirtualPads> virtual_;
    int aidFd_ = -1;
    QSocketNotifier* aidNotifier_ = nullptr;
    std::string aidText_;
    QTimer pollTimer_;
};

} // namespace chompalot
