#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/settings_store.h"
#include "device/stored_values.h"
#include "platform/store/settings_text.h"

namespace chompalot {

// Anything larger is not a settings file of ours: it reads as holding no
// values, and a write refuses to replace it.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The settings store as a per-user file. Every read looks at the file afresh,
// so values written by another program running at once are seen. A write
// re-reads the file while holding an advisory lock on "<file>.lock", so two
// programs never lose each other's values, and replaces it through a
// temporary file of its own that is synced and renamed over it: after a crash
// the file holds either the old values or the new ones, never half of them.
//
// Nothing here waits for another program: a write that finds the lock taken
// (or the lock's place taken by anything but a plain file) is kept and tried
// again by retry(), by the next write and by finish(), in the order the
// writes were made; a later write of the same name replaces the kept one,
// and reads see the kept values. Whoever runs the program decides when to
// retry; setWaitingHandler says when there is something to retry.
//
// The store creates files in its folder only with names of its own and never
// opens one it did not create for writing, so links and special files put
// there cannot make it block or touch another file. A settings file that is a
// symbolic link is read through the link, like a read-only file; a write
// refuses to replace the link or the file it points to.
class FileSettingsStore final : public SettingsStore {
public:
    // The user's own file, at defaultFilePath() as the environment is now.
    FileSettingsStore();
    explicit FileSettingsStore(std::filesystem::path file);

    // "<config>/Quillbeck/Gulpmaw.ini", where <config> is $XDG_CONFIG_HOME
    // when it is an absolute path, else $HOME/.config, else the .config folder
    // of the user's home in the password database. Empty when there is no
    // home at all; such a store holds nothing and takes no writes.
    static std::filesystem::path defaultFilePath();

    const std::filesystem::path& filePath() const { return file_; }
    // Every value that the file holds now, as each would be read.
    StoredValues values();

    // The file's value, absent when the file is missing, unreadable, not a
    // regular file, too large, or has no such value; and over it the writes
    // of that name still waiting for the lock, as they would land now.
    std::optional<std::string> readValue(std::string_view name) override;
    // Creates the folder when it is missing. True when the value is in the
    // file, or kept for later because the lock is taken. False, with the file
    // as it was, when the name or text cannot be stored, the existing file
    // cannot be read back in full, the file is read-only or a symbolic link,
    // or the folder refuses the new file (read-only, full disk); the values
    // kept for later are then dropped too, as they would meet the same refusal.
    bool writeValue(std::string_view name, std::string_view text) override;
    // `replaces` sees the value as the file holds it under the lock, read
    // afresh, with the writes kept before this one applied; false, with the
    // file as it was, when it refuses that value. A write kept for later
    // answers true, and its check runs when it lands.
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

    // Whether writes are kept, waiting for the lock.
    bool pending() const { return !waiting_.empty(); }
    // Tries the kept writes once more, without waiting; true when none is left.
    // Kept writes that the file refuses are dropped.
    bool retry();
    // The last chance before the program ends: retries for at most `patience`.
    // True when nothing was left unwritten.
    bool finish(std::chrono::milliseconds patience);
    // Called whenever a write is kept for later.
    void setWaitingHandler(std::function<void()> handler) { waitingHandler_ = std::move(handler); }

private:
    struct Write {
        std::string name;
        std::string text;
        StoredValueCheck replaces; // none: whatever is stored
    };
    // Declined: the file took the kept writes, but the last one's check
    // refused the value it found.
    enum class Outcome { Written, Declined, LockTaken, Refused };
    bool keep(Write write);
    // Every kept write in one replacement of the file; the kept ones are
    // dropped unless the lock was taken.
    Outcome writeKept();
    Outcome underLock() const;
    Outcome replaceFile() const;

    std::filesystem::path file_;
    std::vector<Write> waiting_;
    std::function<void()> waitingHandler_;
};

} // namespace chompalot
