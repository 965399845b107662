#pragma once

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chompalot::testing {

// Another copy of the program holding the lock, as one stopped halfway
// through a write would: a child process that takes the lock and keeps it
// until it is released, or for a minute at most, so that a store that waited
// for it would wait that long and then find its write already in the file.
class OtherProgramHoldingTheLock {
public:
    explicit OtherProgramHoldingTheLock(const std::filesystem::path& lock)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            const char held = 'x';
            if (::write(ready[1], &held, 1) != 1)
                ::_exit(1);
            pollfd released{release_[0], POLLIN, 0};
            ::poll(&released, 1, 60'000);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char held = 0;
        held_ = child_ > 0 && ::read(ready[0], &held, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherProgramHoldingTheLock() { release(); }

    bool held() const { return held_; }

    void release()
    {
        if (child_ <= 0)
            return;
        ::close(release_[1]);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

} // namespace chompalot::testing
