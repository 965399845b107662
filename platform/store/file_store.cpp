#include "platform/store/file_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/file_output.h"

namespace chompalot {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Some file systems report a failed write only when the file is closed.
    bool closeNow() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

enum class FileState { Missing, Read, Unusable };

struct SettingsFile {
    FileState state = FileState::Missing;
    std::string text;
    mode_t mode = 0;
    bool link = false;
};

SettingsFile readSettingsFile(const std::filesystem::path& file)
{
    SettingsFile result;
    // A device or socket put where the file belongs is never opened at all;
    // a link is followed and what it leads to checked once open.
    struct stat entry {};
    if (::lstat(file.c_str(), &entry) != 0) {
        result.state = errno == ENOENT ? FileState::Missing : FileState::Unusable;
        return result;
    }
    result.state = FileState::Unusable;
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode))
        return result;
    // Non-blocking so that a FIFO put where the file belongs cannot hang us.
    // A link that leads nowhere is no missing file: a write would replace it.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid())
        return result;
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::size_t>(info.st_size) > kMaxSettingsFileBytes)
        return result;

    char buffer[8192];
    while (true) {
        const ssize_t count = ::read(in.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return result;
        }
        if (count == 0)
            break;
        result.text.append(buffer, static_cast<std::size_t>(count));
        if (result.text.size() > kMaxSettingsFileBytes)
            return result;
    }
    result.state = FileState::Read;
    result.mode = info.st_mode & 07777;
    result.link = S_ISLNK(entry.st_mode);
    return result;
}

std::filesystem::path withSuffix(std::filesystem::path path, const char* suffix)
{
    path += suffix;
    return path;
}

enum class LockState { Held, Taken, Refused };

// The lock is only ever opened for reading: whatever the file holds stays as
// it is. A link or a special file in its place counts as a lock someone
// holds, which leaves the values kept until it is gone. `openError` is why
// the lock could not be opened.
LockState takeLock(const Descriptor& lock, int openError)
{
    if (!lock.valid())
        return openError == ELOOP || openError == EISDIR || openError == ENXIO || openError == EWOULDBLOCK
                 ? LockState::Taken
                 : LockState::Refused;
    struct stat info {};
    if (::fstat(lock.get(), &info) != 0)
        return LockState::Refused;
    if (!S_ISREG(info.st_mode))
        return LockState::Taken;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
        return LockState::Held;
    return errno == EWOULDBLOCK || errno == EINTR ? LockState::Taken : LockState::Refused;
}

// Temporary files are "<file>.tmp-" and six letters or digits, made new by
// each write.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kTemporaryLetters = 6;

bool isTemporaryName(std::string_view entry, std::string_view file)
{
    if (entry.size() != file.size() + kTemporaryInfix.size() + kTemporaryLetters || !entry.starts_with(file))
        return false;
    entry.remove_prefix(file.size());
    if (!entry.starts_with(kTemporaryInfix))
        return false;
    entry.remove_prefix(kTemporaryInfix.size());
    return entry.find_first_not_of(kNameLetters) == std::string_view::npos;
}

// A write killed halfway leaves its temporary file behind. While we hold the
// lock no other write is under way, so every one there is such a leftover.
// Removing a name never changes the file it names, whatever that is.
void removeLeftovers(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderOf(file), error), end;
         !error && entry != end; entry.increment(error)) {
        if (isTemporaryName(entry->path().filename().string(), name))
            ::unlink(entry->path().c_str());
    }
}

// A name nobody else has, made by this very open: O_EXCL fails on anything
// already there, links and FIFOs included, without following or opening it.
Descriptor createTemporary(const std::filesystem::path& file, std::filesystem::path& made)
{
    std::random_device device;
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string suffix(kTemporaryInfix);
        uint32_t bits = device();
        for (std::size_t i = 0; i < kTemporaryLetters; ++i, bits /= kNameLetters.size())
            suffix += kNameLetters[bits % kNameLetters.size()];
        made = withSuffix(file, suffix.c_str());
        const int fd = ::open(made.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return Descriptor(fd);
    }
    return Descriptor(-1);
}

} // namespace

FileSettingsStore::FileSettingsStore()
    : file_(defaultFilePath())
{
}

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::filesystem::path FileSettingsStore::defaultFilePath()
{
    std::filesystem::path config;
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdgConfig && xdgConfig[0] == '/') {
        config = xdgConfig;
    } else if (home && home[0] == '/') {
        config = std::filesystem::path(home) / ".config";
    } else if (const passwd* user = ::getpwuid(::geteuid());
               user && user->pw_dir && user->pw_dir[0] == '/') {
        config = std::filesystem::path(user->pw_dir) / ".config";
    } else {
        return {};
    }
    return config / "Quillbeck" / "Gulpmaw.ini";
}

std::optional<std::string> FileSettingsStore::readValue(std::string_view name)
{
    if (file_.empty())
        return std::nullopt;
    const SettingsFile current = readSettingsFile(file_);
    std::optional<std::string> value =
        current.state == FileState::Read ? findStoredValue(current.text, name) : std::nullopt;
    for (const Write& kept : waiting_) {
        if (sameValueName(kept.name, name) && (!kept.replaces || kept.replaces(value)))
            value = kept.text;
    }
    return value;
}

StoredValues FileSettingsStore::values()
{
    if (file_.empty())
        return {};
    const SettingsFile current = readSettingsFile(file_);
    return current.state == FileState::Read ? storedValues(current.text) : StoredValues{};
}

bool FileSettingsStore::writeValue(std::string_view name, std::string_view text)
{
    return keep({std::string(name), std::string(text), {}});
}

bool FileSettingsStore::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    return keep({std::string(name), std::string(text), replaces});
}

bool FileSettingsStore::keep(Write write)
{
    if (file_.empty() || !isStorableName(write.name) || !isStorableText(write.text))
        return false;
    // A plain write makes the kept ones of its name moot; a conditional one
    // looks at what they leave.
    if (!write.replaces)
        std::erase_if(waiting_, [&write](const Write& kept) { return sameValueName(kept.name, write.name); });
    waiting_.push_back(std::move(write));
    const Outcome outcome = writeKept();
    if (outcome == Outcome::LockTaken && waitingHandler_)
        waitingHandler_();
    return outcome == Outcome::LockTaken || outcome == Outcome::Written;
}

bool FileSettingsStore::retry()
{
    if (!waiting_.empty())
        writeKept();
    return waiting_.empty();
}

bool FileSettingsStore::finish(std::chrono::milliseconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!retry()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

FileSettingsStore::Outcome FileSettingsStore::writeKept()
{
    const Outcome outcome = underLock();
    if (outcome != Outcome::LockTaken)
        waiting_.clear();
    return outcome;
}

FileSettingsStore::Outcome FileSettingsStore::underLock() const
{
    const std::filesystem::path folder = folderOf(file_);
    std::error_code error;
    if (std::filesystem::create_directories(folder, error))
        syncFolder(folderOf(folder));
    if (error)
        return Outcome::Refused;

    // Held until the new file is in place: another program's write starts
    // from our values.
    const Descriptor lock(::open(withSuffix(file_, ".lock").c_str(),
                                 O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    const int openError = errno;
    switch (takeLock(lock, openError)) {
    case LockState::Held: return replaceFile();
    case LockState::Taken: return Outcome::LockTaken;
    case LockState::Refused: break;
    }
    return Outcome::Refused;
}

FileSettingsStore::Outcome FileSettingsStore::replaceFile() const
{
    const SettingsFile current = readSettingsFile(file_);
    if (current.state == FileState::Unusable)
        return Outcome::Refused;
    // The rename below would replace even a file the user made read-only, and
    // root's writes ignore the mode bits: both refuse here instead. A link is
    // kept as the user made it, and so is what it leads to.
    if (current.state == FileState::Read
        && (current.link || (current.mode & 0222) == 0 || ::access(file_.c_str(), W_OK) != 0))
        return Outcome::Refused;
    // Each kept write looks at the file as the ones before it leave it.
    std::string updated = current.text;
    bool anyWritten = false;
    bool lastWritten = false;
    for (const Write& kept : waiting_) {
        lastWritten = !kept.replaces || kept.replaces(findStoredValue(updated, kept.name));
        if (lastWritten)
            updated = withStoredValue(updated, kept.name, kept.text);
        anyWritten = anyWritten || lastWritten;
    }
    const Outcome done = lastWritten ? Outcome::Written : Outcome::Declined;
    if (!anyWritten || (current.state == FileState::Read && updated == current.text))
        return done;
    if (updated.size() > kMaxSettingsFileBytes)
        return Outcome::Refused;

    removeLeftovers(file_);
    std::filesystem::path temporary;
    Descriptor out = createTemporary(file_, temporary);
    if (!out.valid())
        return Outcome::Refused;
    if (current.state == FileState::Read)
        ::fchmod(out.get(), current.mode);
    const bool written = writeAllBytes(out.get(), updated) && ::fsync(out.get()) == 0 && out.closeNow();
    if (!written || ::rename(temporary.c_str(), file_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Outcome::Refused;
    }
    syncFolder(folderOf(file_));
    return done;
}

} // namespace chompalot
