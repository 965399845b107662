/*
 * Opens a trace destination after checking what it is, then moves text to it through a queue
 * shared by the caller and one detached thread. The caller appends under a mutex and leaves; the
 * thread copies the queue, writes the copy unlocked and removes it from the front. A single
 * condition variable signals new text, closing, progress and failure. The first failure empties
 * the queue and is final.
 */
#include "session/trace_file.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/file_output.h"

namespace chompalot::session {

// Owned jointly by the trace file and its thread, so the descriptor is closed only when the last
// of the two lets go.
struct TraceFile::Shared {
    explicit Shared(int descriptor) : fd(descriptor) {}
    ~Shared() { ::close(fd); }

    int fd;
    std::mutex mutex;
    std::condition_variable changed;
    std::string waiting;
    bool closing = false;
    bool broken = false;
    std::function<void(const std::string&)> failed;

    // With the mutex held.
    void fail(const std::string& why)
    {
        // Only the first reason is reported; later failures are silent.
        if (broken)
            return;
        broken = true;
        waiting.clear();
        // Runs with the mutex held, on whichever thread failed, so the callback must not call back
        // into the trace file: it would wait for itself.
        if (failed)
            failed(why);
    }
};

namespace {

// A character device counts only if it is a terminal, so /dev/null is refused.
bool isTerminalOrPipe(const struct stat& info, int fd) { return S_ISFIFO(info.st_mode) || (S_ISCHR(info.st_mode) && ::isatty(fd)); }

bool within(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    const std::filesystem::path inside = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    // Compares whole path components after links are resolved: /home/a holds /home/a/t but not
    // /home/ab/t.
    const auto [end, _] = std::mismatch(inside.begin(), inside.end(), real.begin(), real.end());
    return end == inside.end();
}

void writeAway(std::shared_ptr<TraceFile::Shared> shared);

} // namespace

std::unique_ptr<TraceFile> TraceFile::open(const std::filesystem::path& path, const std::filesystem::path& startFolder,
                                           std::string& why)
{
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    struct stat info {};
    int fd = -1;
    bool regular = false;
    // lstat looks at a link itself, not its target, so that links get their own branch with
    // stricter rules.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            why = std::strerror(errno);
            return nullptr;
        }
        // O_EXCL makes the open fail if something has appeared at the path since lstat, rather
        // than use it.
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        regular = true;
    } else if (S_ISREG(info.st_mode)) {
        fd = ::open(path.c_str(), kFlags | O_TRUNC | O_NOFOLLOW);
        regular = true;
    } else if (S_ISLNK(info.st_mode)) {
        if (::stat(path.c_str(), &info) != 0) {
            why = errno == ENOENT ? "a link to nothing" : std::strerror(errno);
            return nullptr;
        }
        regular = S_ISREG(info.st_mode);
        // Must come before the open below, whose O_TRUNC would already have emptied the target.
        if (regular && !within(path, startFolder)) {
            why = "a link to a file outside the folder the command was started in";
            return nullptr;
        }
        if (!regular && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
            why = "a link to something that is neither a file, a pipe nor a terminal";
            return nullptr;
        }
        fd = ::open(path.c_str(), kFlags | (regular ? O_TRUNC : 0));
    } else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        fd = ::open(path.c_str(), kFlags | O_NOFOLLOW);
    } else {
        why = S_ISDIR(info.st_mode) ? "a folder" : "neither a file, a pipe nor a terminal";
        return nullptr;
    }
    if (fd < 0) {
        // A non-blocking open for writing gives ENXIO on a FIFO without a reader, where a blocking
        // one would wait.
        why = errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno);
        return nullptr;
    }
    // What was opened is what was looked at: nothing swapped in between.
    if (::fstat(fd, &info) != 0 || !(regular ? S_ISREG(info.st_mode) : isTerminalOrPipe(info, fd))) {
        ::close(fd);
        why = "neither a file, a pipe nor a terminal";
        return nullptr;
    }
    // The writing thread may wait for a slow reader; nobody else does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<TraceFile>(fd);
}

TraceFile::TraceFile(int fd) : shared_(std::make_shared<Shared>(fd))
{
    // The thread gets its own reference to the shared part, so it can be detached and nobody has
    // to join it.
    std::thread(writeAway, shared_).detach();
}

// With no patience, text still waiting here counts as a failure and is dropped; call finish() with
// a real wait first to keep it.
TraceFile::~TraceFile() { finish(std::chrono::milliseconds(0)); }

void TraceFile::onFailure(std::function<void(const std::string&)> failed)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->failed = std::move(failed);
}

void TraceFile::write(std::string& text)
{
    {
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->broken && !shared_->closing) {
            // What the thread is writing just now still counts, as it leaves the queue only
            // afterwards. With 8000000 bytes waiting, 400000 more pass the limit of 8388608: the
            // new text is refused and the queue is emptied too.
            if (shared_->waiting.size() + text.size() > kMaxWaitingBytes)
                shared_->fail("more than " + std::to_string(kMaxWaitingBytes >> 20) +
                              " MiB waiting for a reader who does not read; the trace is cut there");
            else
                shared_->waiting += text;
        }
    }
    text.clear();
    shared_->changed.notify_all();
}

bool TraceFile::finish(std::chrono::milliseconds patience)
{
    std::unique_lock lock(shared_->mutex);
    shared_->closing = true;
    shared_->changed.notify_all();
    // A failure ends the wait as well, so the result is read from `broken`, not from `drained`.
    const bool drained = shared_->changed.wait_for(lock, patience, [&] { return shared_->waiting.empty() || shared_->broken; });
    if (!drained)
        shared_->fail("not written within " + std::to_string(patience.count()) + " ms of the end");
    return !shared_->broken;
}

namespace {

// The thread's whole life: it holds the shared part, which outlives a trace
// file given up on while a write still waits for its reader.
void writeAway(std::shared_ptr<TraceFile::Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return !shared->waiting.empty() || shared->closing || shared->broken; });
        // Closing alone does not stop the thread: text still waiting is written first, and the
        // next pass finds the queue empty.
        if (shared->broken || shared->waiting.empty())
            return;
        // Written from a copy, so that more can be handed over meanwhile.
        const std::string text = shared->waiting;
        lock.unlock();
        // errno is taken before locking again, which might change it.
        const int error = writeAllBytes(shared->fd, text) ? 0 : errno;
        lock.lock();
        if (error != 0) {
            shared->fail(std::strerror(error));
            shared->changed.notify_all();
            return;
        }
        // Text added meanwhile stands behind the written part, so only the front goes. If the
        // queue was emptied by a failure during the write, erasing from an empty string does
        // nothing.
        shared->waiting.erase(0, text.size());
        shared->changed.notify_all();
    }
}

} // namespace

} // namespace chompalot::session
