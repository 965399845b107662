/*
 * Creates files by way of a uniquely named temporary in the target's own folder. The probe makes
 * one and removes it at once; the writer fills one, syncs it, and only then renames it over the
 * target. Sharing the folder matters because a rename cannot cross file systems.
 */
#include "session/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chompalot::session {

namespace {

// A bare name such as "a.txt" has an empty parent path, which stands for the current folder.
std::filesystem::path folderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A new file beside `file`, open for writing; its path in `temporary`.
int makeTemporary(const std::filesystem::path& file, std::string& temporary)
{
    std::string name = ".";
    name += file.filename().string();
    name += ".XXXXXX";
    temporary = (folderOf(file) / name).string();
    // `mkostemp` replaces the six X's inside the string, so `temporary` holds the real name
    // afterwards, ready for unlinking or renaming.
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

} // namespace

bool folderTakesFiles(const std::filesystem::path& file, std::string& why)
{
    std::string temporary;
    const int fd = makeTemporary(file, temporary);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    return true;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view text, std::string& why)
{
    std::string temporary;
    const int fd = makeTemporary(file, temporary);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool good = true;
    while (good && !text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A write may take only part of the text, so the loop drops what was written and goes on;
        // an interrupted call is simply repeated.
        good = count > 0;
        if (good)
            text.remove_prefix(static_cast<size_t>(count));
    }
    good = good && ::fsync(fd) == 0;
    if (!good)
        why = std::strerror(errno);
    // An earlier failure keeps its own message, as a close error is reported only while all went
    // well.
    if (::close(fd) != 0 && good) {
        why = std::strerror(errno);
        good = false;
    }
    // The temporary file is made for the owner alone; the recording is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    good = good && ::chmod(temporary.c_str(), 0666 & ~mask) == 0;
    if (good && std::rename(temporary.c_str(), file.c_str()) != 0) {
        why = std::strerror(errno);
        good = false;
    }
    if (!good)
        ::unlink(temporary.c_str());
    return good;
}

} // namespace chompalot
