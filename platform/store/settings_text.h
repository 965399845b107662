#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "device/stored_values.h"

namespace chompalot {

// The one section of the settings file, named after the key the values live under.
inline constexpr std::string_view kSettingsKey = "Software\\Quillbeck\\Gulpmaw";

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

// Every value in the file's text as findStoredValue reads it, in the order
// of the file, in one pass: a name once (the first spelling found), and none
// whose first text is too long.
StoredValues storedValues(std::string_view fileText);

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

} // namespace chompalot
