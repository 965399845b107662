/*
 * Keeps a recording in a side file until it is complete. Appended text gathers in memory, goes to
 * disk in spaced flushes, and the last flush is followed by a rename onto the target. The first
 * failed write, sync or rename marks the object broken for good, and later writing calls then do
 * nothing but report it.
 */
#include "session/recording_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/file_output.h"

namespace chompalot::session {

namespace {

constexpr int64_t kSyncSpacingMs = 1000;

std::string systemError() { return std::strerror(errno); }

// What lies at `path` that a recording may not replace, or empty.
std::string refusedKind(const std::filesystem::path& path, bool linkAllowed)
{
    struct stat info {};
    // Nothing at the path is fine; another lstat error is itself returned as the reason for
    // refusal.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : systemError();
    // A link is acceptable at the target because rename replaces the link itself, but not at the
    // part file, which is opened by name.
    if (S_ISREG(info.st_mode) || (linkAllowed && S_ISLNK(info.st_mode)))
        return {};
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISLNK(info.st_mode))
        return "a symbolic link";
    return "not a regular file (a device, a FIFO or a socket)";
}

} // namespace

std::filesystem::path RecordingFile::partOf(const std::filesystem::path& target)
{
    std::filesystem::path part = target;
    part += ".part";
    return part;
}

std::unique_ptr<RecordingFile> RecordingFile::create(const std::filesystem::path& target, std::string& why)
{
    const std::filesystem::path part = partOf(target);
    why = refusedKind(target, true);
    if (why.empty())
        why = refusedKind(part, false);
    if (!why.empty())
        return nullptr;
    // Never blocks on a FIFO put there meanwhile, never follows a link.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd < 0) {
        why = part.string() + ": " + systemError();
        return nullptr;
    }
    // Checks the opened descriptor rather than the path, so a file swapped in since the lstat is
    // noticed.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = part.string() + ": not a regular file";
        return nullptr;
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(target, part, fd));
}

RecordingFile::RecordingFile(std::filesystem::path target, std::filesystem::path part, int fd)
    : target_(std::move(target)), part_(std::move(part)), fd_(fd)
{
}

RecordingFile::~RecordingFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string RecordingFile::failure() const { return brokenWhy_; }

void RecordingFile::fail(const std::string& why)
{
    if (broken_)
        return;
    // Set before the callback runs, so a failure raised from inside it returns early and the first
    // reason stays.
    broken_ = true;
    brokenWhy_ = why;
    pending_.clear();
    if (failed_)
        failed_(why);
}

bool RecordingFile::rewrite(std::string_view text)
{
    if (broken_)
        return false;
    pending_.clear();
    // Truncating doesn't move the file offset; without the seek, the new text would land after a
    // gap of zero bytes.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0 || !writeAllBytes(fd_, text)
        || ::fdatasync(fd_) != 0)
        fail(systemError());
    return !broken_;
}

void RecordingFile::discard() { ::unlink(part_.c_str()); }

void RecordingFile::flushIfDue(int64_t nowMs)
{
    // With the last sync at 5000, a call at 5999 leaves the text pending and one at 6000 writes
    // it.
    if (broken_ || pending_.empty() || nowMs - lastSyncMs_ < kSyncSpacingMs)
        return;
    lastSyncMs_ = nowMs;
    if (!writeAllBytes(fd_, pending_) || ::fdatasync(fd_) != 0)
        fail(systemError());
    pending_.clear();
}

bool RecordingFile::finish(std::string_view endLine, std::string& why)
{
    if (!broken_) {
        // The end line joins whatever is still pending, so both go out in order, without waiting
        // for the spacing.
        pending_ += endLine;
        if (!writeAllBytes(fd_, pending_) || ::fsync(fd_) != 0)
            fail(systemError());
        pending_.clear();
    }
    // Renaming only after a successful fsync means the target's name never points to contents that
    // failed to reach the disk.
    if (!broken_ && std::rename(part_.c_str(), target_.c_str()) != 0)
        fail(systemError());
    if (broken_) {
        why = brokenWhy_;
        return false;
    }
    // The rename lasts once the folder is on disk too.
    syncFolder(folderOf(target_));
    return true;
}

} // namespace chompalot::session
