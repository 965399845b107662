/*
 * Small POSIX helpers for files that must last: a failed write is reported through errno, a failed
 * folder sync is not reported.
 */
#include "device/file_output.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace chompalot {

bool writeAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        // A write may take only part: of 10 bytes with 4 taken, 6 stay for the next turn.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    // The parent path of a bare name is empty, which names no folder to open.
    return file.has_parent_path() ? file.parent_path() : ".";
}

void syncFolder(const std::filesystem::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace chompalot
