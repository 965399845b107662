#include "session/script_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chompalot::session {

namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 16;

std::string systemError(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// A FIFO opened without blocking reads as ended while nobody has it open for
// writing, and as empty for now while a writer has not written yet; a byte
// read is kept in `first`.
bool noWriter(int fd, std::string& first)
{
    char byte = 0;
    ssize_t count;
    while ((count = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (count == 1)
        first.assign(1, byte);
    return count == 0;
}

} // namespace

std::optional<std::string> readScriptFile(const std::string& path, std::string& why)
{
    const bool standardInput = path == "-";
    // Without blocking: a FIFO with no writer would hold the open up for good.
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = systemError("cannot open the script");
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = systemError("cannot read the script");
    } else if (S_ISDIR(info.st_mode)) {
        why = "a folder, not a script";
    } else if (std::string first; !standardInput && S_ISFIFO(info.st_mode) && noWriter(fd, first)) {
        why = "a FIFO that nobody writes to";
    } else {
        if (!standardInput)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        text.emplace(std::move(first));
        // A file tells its size: room for it at once, and for the one byte
        // more that would show it too long, instead of growing copy by copy.
        std::size_t expected = 0;
        if (S_ISREG(info.st_mode) && info.st_size > 0) {
            expected = std::min(static_cast<std::size_t>(info.st_size), kMaxScriptBytes) + 1;
            text->reserve(expected);
        }
        // One byte past the bound tells a script of exactly the bound from a longer one.
        while (text->size() <= kMaxScriptBytes) {
            const std::size_t filled = text->size();
            const std::size_t room = filled < expected ? expected - filled : kReadBytes;
            text->resize(filled + std::min(room, kMaxScriptBytes + 1 - filled));
            const ssize_t count = ::read(fd, text->data() + filled, text->size() - filled);
            text->resize(filled + static_cast<std::size_t>(count > 0 ? count : 0));
            if (count == 0)
                break;
            if (count < 0 && errno != EINTR) {
                why = systemError("cannot read the script");
                text.reset();
                break;
            }
        }
        if (text && text->size() > kMaxScriptBytes) {
            why = "longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB, more than any script";
            text.reset();
        }
    }
    if (!standardInput)
        ::close(fd);
    return text;
}

} // namespace chompalot::replay
