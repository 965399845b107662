#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace chompalot::session {

// Trace lines on their way to `--trace`: the caller hands them over and goes
// on, and a thread of their own writes them, so that a reader who is slow or
// reads nothing never holds the program up. At most kMaxWaitingBytes wait;
// past that the trace is cut, as it is when a write fails (a broken pipe):
// once, with the reason, `onFailure` is told, and nothing more is written.
class TraceFile {
public:
    static constexpr std::size_t kMaxWaitingBytes = std::size_t{8} << 20;

    // A regular file (made or emptied), a pipe, a FIFO with a reader, or a
    // terminal, opened without blocking. A link is followed to a pipe, FIFO or
    // terminal, and to a regular file only within `startFolder`; anything
    // else is refused with the reason in `why`.
    static std::unique_ptr<TraceFile> open(const std::filesystem::path& path, const std::filesystem::path& startFolder,
                                           std::string& why);
    explicit TraceFile(int fd);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Set before the first write; called from the writing thread too.
    void onFailure(std::function<void(const std::string&)> failed);
    // Takes the text and leaves `text` empty; never waits for the file.
    void write(std::string& text);
    // Waits at most `patience` for what is waiting to be written; true when
    // the whole trace was written.
    bool finish(std::chrono::milliseconds patience);

    // What the caller and the writing thread share, which outlives a trace
    // file given up on while a write still waits for its reader.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace chompalot::session
