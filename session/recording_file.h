#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace chompalot::session {

// The recording as the program runs, in NAME.part beside its target NAME:
// made at start, written as the session goes and synced to disk at most once
// a second, so that after a kill -9, a power cut or a crash it holds every
// input up to the last second before; at the end it gets its end line and is
// renamed into place. A symbolic link at NAME is replaced, never followed; a
// folder, a device node, a FIFO or a socket there is refused, and so is
// anything but a regular file at NAME.part.
class RecordingFile {
public:
    // Makes NAME.part, empty; null, with the reason in `why`, when it cannot.
    static std::unique_ptr<RecordingFile> create(const std::filesystem::path& target, std::string& why);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    static std::filesystem::path partOf(const std::filesystem::path& target);
    const std::filesystem::path& partPath() const { return part_; }
    // Called once, with the reason, when a write fails; nothing more is written then.
    void onFailure(std::function<void(const std::string&)> failed) { failed_ = std::move(failed); }
    bool failed() const { return broken_; }
    std::string failure() const;

    // The whole file becomes `text`, written and synced at once (which
    // finds a full disk then); false when it could not be.
    bool rewrite(std::string_view text);
    // Removes NAME.part, as a recording refused at start leaves no file.
    void discard();
    // Added at the end at the next flush.
    void append(std::string_view text) { pending_ += text; }
    // Writes and syncs what was appended when a second has passed since the
    // last time, on the steady clock's `nowMs`.
    void flushIfDue(int64_t nowMs);
    // What was appended, then `endLine`, synced; then renamed into place.
    // True when the recording is whole at its target.
    bool finish(std::string_view endLine, std::string& why);

private:
    RecordingFile(std::filesystem::path target, std::filesystem::path part, int fd);
    void fail(const std::string& why);

    std::filesystem::path target_;
    std::filesystem::path part_;
    int fd_;
    std::string pending_;
    int64_t lastSyncMs_ = 0;
    bool broken_ = false;
    std::string brokenWhy_;
    std::function<void(const std::string&)> failed_;
};

} // namespace chompalot::session
