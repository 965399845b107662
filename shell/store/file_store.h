#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "device/settings_store.h"

namespace chompalot {

// The one section of the settings file, named after the key the values live under.
inline constexpr std::string_view kSettingsKey = "Software\\Quillbeck\\Gulpmaw";

// Anything larger is not a settings file of ours: it reads as holding no
// values, and a write refuses to replace it.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
// A value with longer text reads as absent; a write of longer text is refused.
inline constexpr std::size_t kMaxStoredValueBytes = 1024;
inline constexpr std::size_t kMaxStoredNameBytes = 255;

// The settings file is INI text: a "[Software\Quillbeck\Gulpmaw]" section of
// "Name=text" lines. Section and value names compare without regard to ASCII
// letter case and blanks around them are ignored. Lines that are not ours
// (other sections, comments, text that is no value at all) mean nothing to
// the reader and are carried over untouched by every write.

// The text of that value in the file's text; the first one wins should a hand
// edit have left several.
std::optional<std::string> findStoredValue(std::string_view fileText, std::string_view name);

// The file's text after a write: the first line of that name, in whatever
// letter case, becomes "name=text" and any further ones go; a value not there
// yet is added at the end of the section, and the section at the end of the
// file when it is missing.
std::string withStoredValue(std::string_view fileText, std::string_view name,
                            std::string_view text);

// What a write accepts: names that fit on the left of a "Name=text" line and
// read back as themselves, texts of one line.
bool isStorableName(std::string_view name);
bool isStorableText(std::string_view text);

// The settings store as a per-user file. Every read looks at the file afresh,
// so values written by another program running at once are seen. A write
// re-reads the file while holding an advisory lock on "<file>.lock", so two
// programs never lose each other's values, and replaces it through a
// temporary file that is synced and renamed over it: after a crash the file
// holds either the old values or the new ones, never half of them.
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

    // Absent when the file is missing, unreadable, not a regular file, too
    // large, or has no such value.
    std::optional<std::string> readValue(std::string_view name) override;
    // Creates the folder when it is missing. False, with the file as it was,
    // when the name or text cannot be stored, the existing file cannot be read
    // back in full, the file is read-only, or the folder refuses the new file
    // (read-only, full disk).
    bool writeValue(std::string_view name, std::string_view text) override;
    // `replaces` sees the value as the file holds it under the lock, read
    // afresh; false, with the file as it was, when it refuses that value.
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

private:
    std::filesystem::path file_;
};

} // namespace chompalot
