#pragma once

#include <filesystem>
#include <string_view>

namespace chompalot {

// What the settings file, the recording and the trace need of a file they
// write: every byte handed over, and a rename or a new name that lasts.

// Writes all of `bytes` to `fd`, going on after a signal. False, with errno
// set, when a write fails; a file that takes no more bytes fails as a full
// disk (ENOSPC).
bool writeAllBytes(int fd, std::string_view bytes);

// The folder that holds `file`: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// Makes a rename or a new entry in `folder` survive a power cut. Some file
// systems cannot sync a folder; the data itself is already safe then.
void syncFolder(const std::filesystem::path& folder);

} // namespace chompalot
