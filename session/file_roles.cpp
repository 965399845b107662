/*
 * Finds files given for different purposes that are really one, comparing each pair by path first
 * and then by what is on disk.
 */
#include "session/file_roles.h"

#include <sys/stat.h>

namespace chompalot::session {

namespace {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::absolute(a, error).lexically_normal() == std::filesystem::absolute(b, error).lexically_normal())
        return true;
    struct stat first {}, second {};
    // `stat` follows links, and both files must exist for this test; an inode number is unique
    // only within its device, hence both comparisons.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

std::optional<std::pair<std::size_t, std::size_t>> sharedFile(const std::vector<FileRole>& files)
{
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = i + 1; j < files.size(); ++j)
            if (files[i].role != files[j].role && sameFile(files[i].path, files[j].path))
                return std::pair(i, j);
    return std::nullopt;
}

} // namespace chompalot::session
