#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace chompalot::session {

// Whether a file can be made in the folder that would hold `file`; else why not.
bool folderTakesFiles(const std::filesystem::path& file, std::string& why);

// Writes the whole text to `file` through a temporary file beside it that is
// synced and renamed over it: the file is either as it was or whole.
bool writeWholeFile(const std::filesystem::path& file, std::string_view text, std::string& why);

} // namespace chompalot
