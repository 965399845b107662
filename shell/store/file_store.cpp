/*
 * Keeps named values in one section of an INI-like text file. A read parses the file and takes the
 * first matching entry; a write rebuilds the whole text around one changed entry and carries other
 * sections, comments and unknown lines over. Writing goes through lock, read, check, temporary
 * file, sync and rename, in that order. Because the rename swaps the file in one step, a reader
 * needs no lock: it opens either the old file or the new one, each complete.
 */
#include "shell/store/file_store.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chompalot {

namespace {

// A file edited on another system may end its lines with CR LF.
std::string_view withoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives "a" and "b", while "a\n\n" gives "a" and "".
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

enum class LineKind { Other, Header, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    bool ourSection = false;
    std::string_view name;
    std::string_view value;
};

// Sorts a line into header, entry or other. The name loses its surrounding blanks but the value
// keeps them: "Name = x" gives "Name" and " x". Only the first '=' divides, so a value may hold
// more of them.
ParsedLine parseLine(std::string_view line)
{
    ParsedLine parsed;
    const std::string_view content = withoutCarriageReturn(line);
    const std::string_view trimmed = trimBlanks(content);
    // The size test also keeps front() and back() from being called on an empty line.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        parsed.kind = LineKind::Header;
        parsed.ourSection =
            sameValueName(trimBlanks(trimmed.substr(1, trimmed.size() - 2)), kSettingsKey);
        return parsed;
    }
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return parsed;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.name = trimBlanks(content.substr(0, equals));
    if (parsed.name.empty())
        return parsed;
    parsed.kind = LineKind::Entry;
    parsed.value = content.substr(equals + 1);
    return parsed;
}

// Owns one file descriptor and closes it once: closeNow leaves -1 behind, which the destructor
// passes over.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Some file systems report a failed write only when the file is closed.
    bool closeNow() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A missing file may be created by a write, but an unusable one must not be, since its contents
// would be lost.
enum class FileState { Missing, Read, Unusable };

struct SettingsFile {
    FileState state = FileState::Missing;
    std::string text;
    mode_t mode = 0;
};

SettingsFile readSettingsFile(const std::filesystem::path& file)
{
    SettingsFile result;
    // Non-blocking so that a FIFO put where the file belongs cannot hang us.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in.valid()) {
        result.state = errno == ENOENT ? FileState::Missing : FileState::Unusable;
        return result;
    }
    // Set ahead, so that each early return below reports the file as unusable; only reaching its
    // end makes it Read.
    result.state = FileState::Unusable;
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::size_t>(info.st_size) > kMaxSettingsFileBytes)
        return result;

    char buffer[8192];
    while (true) {
        const ssize_t count = ::read(in.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return result;
        }
        if (count == 0)
            break;
        result.text.append(buffer, static_cast<std::size_t>(count));
        // Checked again while reading, because the file can grow after fstat gave its size.
        if (result.text.size() > kMaxSettingsFileBytes)
            return result;
    }
    result.state = FileState::Read;
    // Only the permission bits, without the file type, for the fchmod of the replacement file.
    result.mode = info.st_mode & 07777;
    return result;
}

// write() may take only part of the data: of 100 bytes with 60 taken, the next round offers the
// other 40.
bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Makes a rename or a new entry in the folder survive a power cut. Some file
// systems cannot sync a folder; the data itself is already safe then.
void syncFolder(const std::filesystem::path& folder)
{
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

std::filesystem::path withSuffix(std::filesystem::path path, const char* suffix)
{
    path += suffix;
    return path;
}

} // namespace

// The section may appear several times and the first match in any of them counts. If that value is
// too long the answer is nothing, even when a later duplicate would fit.
std::optional<std::string> findStoredValue(std::string_view fileText, std::string_view name)
{
    bool inOurSection = false;
    for (const std::string_view line : splitLines(fileText)) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == LineKind::Header) {
            inOurSection = parsed.ourSection;
        } else if (parsed.kind == LineKind::Entry && inOurSection
                   && sameValueName(parsed.name, name)) {
            if (parsed.value.size() > kMaxStoredValueBytes)
                return std::nullopt;
            return std::string(parsed.value);
        }
    }
    return std::nullopt;
}

// Returns the text with the named entry set: the first match is replaced where it stands, further
// matches are dropped, and without a match a line is added. Each line of the result ends in a
// newline, even if the last one had none.
std::string withStoredValue(std::string_view fileText, std::string_view name,
                            std::string_view text)
{
    // `kept` holds only views, so this string and `header` below must live until the result is
    // joined.
    const std::string newLine = std::string(name) + '=' + std::string(text);
    const std::vector<std::string_view> lines = splitLines(fileText);

    std::vector<std::string_view> kept;
    kept.reserve(lines.size() + 3);
    bool replaced = false;
    bool inOurSection = false;
    bool inFirstOurSection = false;
    bool sawOurSection = false;
    // Where a new value goes: after the last non-blank line of the first section of ours.
    std::size_t insertAt = 0;

    for (const std::string_view line : lines) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == LineKind::Header) {
            inOurSection = parsed.ourSection;
            inFirstOurSection = inOurSection && !sawOurSection;
            sawOurSection = sawOurSection || inOurSection;
        } else if (parsed.kind == LineKind::Entry && inOurSection
                   && sameValueName(parsed.name, name)) {
            // Reading stops at the first match, so later duplicates had no effect and can go.
            if (replaced)
                continue;
            replaced = true;
            kept.push_back(newLine);
            if (inFirstOurSection)
                insertAt = kept.size();
            continue;
        }
        kept.push_back(line);
        if (inFirstOurSection && !trimBlanks(withoutCarriageReturn(line)).empty())
            insertAt = kept.size();
    }

    const std::string header = "[" + std::string(kSettingsKey) + "]";
    if (!replaced) {
        if (sawOurSection) {
            // Blank lines at the section's end stay below the new entry: with a header, one entry,
            // a blank line and another header, insertAt is 2, just before the blank.
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
        } else {
            // A blank line sets the new section off from what precedes it; an empty file starts
            // with the header at once.
            if (!kept.empty() && !trimBlanks(withoutCarriageReturn(kept.back())).empty())
                kept.emplace_back();
            kept.push_back(header);
            kept.push_back(newLine);
        }
    }

    std::string result;
    std::size_t size = 0;
    for (const std::string_view line : kept)
        size += line.size() + 1;
    result.reserve(size);
    for (const std::string_view line : kept) {
        result += line;
        result += '\n';
    }
    return result;
}

// Accepts only names that parseLine would read back unchanged: a leading '[', ';' or '#' could
// make the line a header or a comment, '=' would cut the name short, and outer blanks would be
// trimmed.
bool isStorableName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxStoredNameBytes)
        return false;
    if (name.front() == '[' || name.front() == ';' || name.front() == '#')
        return false;
    if (trimBlanks(name).size() != name.size())
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test below; as
        // unsigned they pass, so UTF-8 names are allowed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '=')
            return false;
    }
    return true;
}

bool isStorableText(std::string_view text)
{
    // The length of 3 is given because the NUL would otherwise end the string and not be searched
    // for.
    return text.size() <= kMaxStoredValueBytes
        && text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

FileSettingsStore::FileSettingsStore()
    : file_(defaultFilePath())
{
}

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : file_(std::move(file))
{
}

// A relative or unset XDG_CONFIG_HOME falls through to HOME, and that to the user database. With
// no absolute path at all the result is empty; then reads find nothing and writes fail.
std::filesystem::path FileSettingsStore::defaultFilePath()
{
    std::filesystem::path config;
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdgConfig && xdgConfig[0] == '/') {
        config = xdgConfig;
    } else if (home && home[0] == '/') {
        config = std::filesystem::path(home) / ".config";
    } else if (const passwd* user = ::getpwuid(::geteuid());
               user && user->pw_dir && user->pw_dir[0] == '/') {
        config = std::filesystem::path(user->pw_dir) / ".config";
    } else {
        return {};
    }
    return config / "Quillbeck" / "Gulpmaw.ini";
}

std::optional<std::string> FileSettingsStore::readValue(std::string_view name)
{
    if (file_.empty())
        return std::nullopt;
    const SettingsFile current = readSettingsFile(file_);
    if (current.state != FileState::Read)
        return std::nullopt;
    return findStoredValue(current.text, name);
}

bool FileSettingsStore::writeValue(std::string_view name, std::string_view text)
{
    return writeValueIf(name, text, [](const std::optional<std::string>&) { return true; });
}

// Returns true when the file holds the text, also if it did already; false means that the settings
// file was left as it was or, at the latest step, could not be replaced.
bool FileSettingsStore::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    if (file_.empty() || !isStorableName(name) || !isStorableText(text))
        return false;

    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code error;
    // True only if a folder was made; false covers both "already there" and failure, so `error` is
    // tested separately.
    if (std::filesystem::create_directories(folder, error))
        syncFolder(folder.has_parent_path() ? folder.parent_path() : ".");
    if (error)
        return false;

    // Held until the new file is in place: another program's write waits and
    // then starts from our values.
    const std::filesystem::path lockPath = withSuffix(file_, ".lock");
    Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (!lock.valid())
        return false;
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }

    // Read only once the lock is held, so that values another program has just written are carried
    // over.
    const SettingsFile current = readSettingsFile(file_);
    if (current.state == FileState::Unusable)
        return false;
    // The check sees the value under the same lock as the write, so no other holder of the lock
    // can change it in between.
    if (!replaces(current.state == FileState::Read ? findStoredValue(current.text, name) : std::nullopt))
        return false;
    // The rename below would replace even a file the user made read-only, and
    // root's writes ignore the mode bits: both refuse here instead.
    if (current.state == FileState::Read && ((current.mode & 0222) == 0 || ::access(file_.c_str(), W_OK) != 0))
        return false;
    const std::string updated = withStoredValue(current.text, name, text);
    if (current.state == FileState::Read && updated == current.text)
        return true;
    // A file above this size would be refused by the next read.
    if (updated.size() > kMaxSettingsFileBytes)
        return false;

    // One fixed name is enough while the lock is held; one left by a crash is
    // simply overwritten.
    const std::filesystem::path temporary = withSuffix(file_, ".tmp");
    // O_NOFOLLOW makes the open fail if the name is a symbolic link, rather than write to the
    // link's target.
    Descriptor out(::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
                          0666));
    if (!out.valid())
        return false;
    // The rename brings the temporary file's mode along, so the old one is copied first; a new
    // file keeps 0666 less the umask.
    if (current.state == FileState::Read)
        ::fchmod(out.get(), current.mode);
    // The data must be on the disk before the rename, or a power cut could leave the final name on
    // an incomplete file. A failure at any step skips the rest and keeps the old file.
    const bool written = writeAll(out.get(), updated) && ::fsync(out.get()) == 0 && out.closeNow();
    if (!written || ::rename(temporary.c_str(), file_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace chompalot
