#pragma once

#include <string>

namespace chompalot {

// Notice of input devices coming, without a timer: inotify on /dev for
// input/ to appear (many machines and containers have none at first), then on
// /dev/input for new nodes and for changes of their access rights, which come
// after the node.
class DeviceWatch {
public:
    // `devices` is the folder of the device nodes, /dev but in the tests.
    explicit DeviceWatch(std::string devices = "/dev");
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // To wait on for reading; -1 when inotify is not to be had.
    int fd() const { return fd_; }
    // Takes what is waiting; true when something may be a new pad.
    bool readChanges();

private:
    void watchInput();

    std::string input_;
    int fd_ = -1;
    int inputWatch_ = -1;
};

} // namespace chompalot
