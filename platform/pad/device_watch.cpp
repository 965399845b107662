/*
 * Collects inotify events without blocking and tells the caller when a pad may have appeared. The
 * device folder is watched for input/, and input/ itself once it exists. Both watches share one
 * descriptor, which readChanges drains.
 */
#include "platform/pad/device_watch.h"

#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace chompalot {

DeviceWatch::DeviceWatch(std::string devices)
    : input_(devices + "/input"), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0)
        return;
    ::inotify_add_watch(fd_, devices.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    // Comes after the first watch, so an input/ created in between is still reported.
    watchInput();
}

DeviceWatch::~DeviceWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void DeviceWatch::watchInput()
{
    if (inputWatch_ < 0)
        inputWatch_ = ::inotify_add_watch(fd_, input_.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
}

bool DeviceWatch::readChanges()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        // With nothing left, the non-blocking read fails and ends the loop.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->wd == inputWatch_) {
                // The kernel has dropped this watch, so -1 lets watchInput add a new one.
                if (event->mask & IN_IGNORED)
                    inputWatch_ = -1;
                else
                    changed = true;
            } else if (event->len > 0 && std::strcmp(event->name, "input") == 0) {
                watchInput();
                changed = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

} // namespace chompalot
