#include "qt/pad_input.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "platform/pad/device_watch.h"
#include "platform/pad/input_devices.h"
#include "platform/pad/sdl_pads.h"
#include "platform/pad/virtual_pads.h"
#include "qt/device_widget.h"

namespace chompalot {

namespace {

// While a pad is attached: SDL gathers the pad's reports in between, so this
// bounds the lag, not what is seen.
constexpr int kPollMilliseconds = 10;

// The tests' aid (see VirtualPads).
const char* aidPath()
{
    const char* path = std::getenv("CHOMPALOT_TEST_PADS");
    return path && *path ? path : nullptr;
}

} // namespace

PadInput::PadInput(DeviceWindow& device) : device_(device)
{
    pollTimer_.setInterval(kPollMilliseconds);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
    device.installEventFilter(this);
}

PadInput::~PadInput()
{
    // The virtual pads go before SDL's game-controller part closes.
    virtual_.reset();
    pads_.reset();
    if (aidFd_ >= 0)
        ::close(aidFd_);
}

int PadInput::attached() const { return pads_ ? pads_->attached() : 0; }

bool PadInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &device_ && event->type() == QEvent::Show && !started_)
        start();
    return false;
}

void PadInput::start()
{
    started_ = true;
    watch_ = std::make_unique<DeviceWatch>();
    if (watch_->fd() >= 0) {
        watchNotifier_ = new QSocketNotifier(watch_->fd(), QSocketNotifier::Read, this);
        connect(watchNotifier_, &QSocketNotifier::activated, this, [this] {
            if (watch_->readChanges())
                devicesChanged();
        });
    }
    if (const char* path = aidPath()) {
        // Read and write, so that the FIFO never reads as ended between two writers.
        aidFd_ = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (aidFd_ >= 0) {
            aidNotifier_ = new QSocketNotifier(aidFd_, QSocketNotifier::Read, this);
            connect(aidNotifier_, &QSocketNotifier::activated, this, [this] { readAid(); });
        }
        openPads();
        return;
    }
    if (padIsThere())
        openPads();
}

void PadInput::devicesChanged()
{
    if (!pads_ && !padIsThere())
        return;
    openPads();
    // A node's access rights, and SDL's own notice of it, may come a moment
    // after the node: looked at again a little later.
    for (int after : {250, 1000})
        QTimer::singleShot(after, this, [this] { poll(); });
}

void PadInput::openPads()
{
    if (!pads_) {
        pads_ = SdlPads::open(openSdlPads());
        if (pads_ && aidFd_ >= 0)
            virtual_ = std::make_unique<VirtualPads>(pads_->sdl());
    }
    poll();
}

void PadInput::poll()
{
    if (!pads_)
        return;
    for (const PadEvent& event : pads_->poll())
        handle(event);
    if (pads_->attached() > 0) {
        if (!pollTimer_.isActive())
            pollTimer_.start();
    } else {
        pollTimer_.stop();
    }
}

void PadInput::handle(const PadEvent& event)
{
    MappedControls& controls = device_.controls();
    if (event.kind == PadEvent::Kind::Gone) {
        controls.padGone(event.pad);
        return;
    }
    if (listener_) {
        if (event.kind == PadEvent::Kind::Button && event.down)
            listener_(event.button);
        return;
    }
    // SDL reports the pads whichever window has the keyboard.
    if (!device_.isActiveWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    if (event.kind == PadEvent::Kind::Button)
        controls.padButton(event.pad, event.button, event.down);
    else
        controls.padStick(event.pad, event.x);
}

void PadInput::readAid()
{
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(aidFd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        aidText_.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t end;
    while ((end = aidText_.find('\n')) != std::string::npos) {
        if (virtual_)
            virtual_->command(std::string_view(aidText_).substr(0, end));
        aidText_.erase(0, end + 1);
    }
    poll();
}

} // namespace chompalot
