#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace chompalot::session {

// A file the program is about to read or write, and what it is to it (a
// recording and its NAME.part are one role, as are the settings file and its lock).
struct FileRole {
    std::string role;
    std::filesystem::path path;
};

// The first two files of different roles that are one file: by their paths
// made absolute and plain, or, for files that exist, by device and inode, so
// that a link, a second name or /dev/stdout is seen through.
std::optional<std::pair<std::size_t, std::size_t>> sharedFile(const std::vector<FileRole>& files);

} // namespace chompalot::session
