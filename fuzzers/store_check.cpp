#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzers/checks.h"
#include "platform/store/file_store.h"

namespace chompalot::fuzzing {

namespace {

namespace fs = std::filesystem;

// A file of the user's beside our folder, which nothing the store does may
// change; the links put into our folder lead to it.
const std::string kOutsideText = "[Software\\Quillbeck\\Gulpmaw]\nHiScoreA=77\nSoundMode=1\n";

// A folder of its own for each input, gone with it.
struct Place {
    fs::path root;
    fs::path folder;
    fs::path file;
    fs::path lock;
    fs::path outside;
    fs::path nowhere;

    Place()
    {
        std::string pattern = (fs::temp_directory_path() / "chompalot-store-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        folder = root / "Quillbeck";
        file = folder / "Gulpmaw.ini";
        lock = folder / "Gulpmaw.ini.lock";
        outside = root / "outside.ini";
        nowhere = root / "nowhere";
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of the input, taken from the front; zeros once they run out.
class Input {
public:
    explicit Input(std::span<const uint8_t> data) : data_(data) {}
    bool done() const { return data_.empty(); }
    uint8_t byte()
    {
        if (data_.empty())
            return 0;
        const uint8_t b = data_.front();
        data_ = data_.subspan(1);
        return b;
    }
    std::string take(size_t count)
    {
        count = std::min(count, data_.size());
        std::string part(reinterpret_cast<const char*>(data_.data()), count);
        data_ = data_.subspan(count);
        return part;
    }

private:
    std::span<const uint8_t> data_;
};

std::string nameFrom(Input& in)
{
    static const std::array<const char*, 6> names = {"HiScoreA", "hiscoreb", "SoundMode", "FIRSTRUN", "HiscoreA", "x"};
    const uint8_t b = in.byte();
    if (b < 0xF0)
        return names[b % names.size()];
    return in.take(b % 16);
}

std::string textFrom(Input& in)
{
    const uint8_t b = in.byte();
    if (b >= 0xFC)
        return std::string(kMaxStoredValueBytes + (b & 1), '9');
    return in.take(b % 24);
}

// What sits where the settings file belongs, as far as the values go.
enum class FileKind {
    Missing,
    Plain,      // a file of ours
    ReadOnly,   // a file of ours without write permission
    Outside,    // a hard link to the outside file: read, and replaced by a write
    LinkOutside, // a symbolic link to it: read through, never written
    Foreign,    // a FIFO, a folder or a link to nothing: no values, no writes
};

// What a store should hold: the file's values and each store's kept writes.
struct Model {
    FileKind kind = FileKind::Missing;
    std::string base;                          // the file's text before any write landed
    std::map<std::string, std::string> landed; // by name in lower case
    bool lockForeign = false;                  // a FIFO, folder or link where the lock belongs
    bool lockHeld = false;                     // by "another program": us
    struct Kept {
        std::string name; // in lower case
        std::string text;
        bool ifHigher = false;
    };
    std::array<std::vector<Kept>, 2> kept;

    // Whether a high score of that text replaces what is stored: a stored
    // text that is no number counts as lower.
    static bool beats(const std::string& text, const std::optional<std::string>& stored)
    {
        const std::optional<int32_t> number = stored ? parseStoredInteger(*stored) : std::nullopt;
        return !number || *parseStoredInteger(text) > *number;
    }

    std::optional<std::string> inFile(std::string_view name) const
    {
        switch (kind) {
        case FileKind::Missing:
        case FileKind::Foreign: return std::nullopt;
        case FileKind::LinkOutside: return findStoredValue(kOutsideText, name);
        case FileKind::Plain:
        case FileKind::ReadOnly:
        case FileKind::Outside: break;
        }
        if (const auto it = landed.find(foldedValueName(name)); it != landed.end())
            return it->second;
        return findStoredValue(base, name);
    }

    std::optional<std::string> seenBy(int store, std::string_view name) const
    {
        std::optional<std::string> value = inFile(name);
        for (const Kept& write : kept[store]) {
            if (write.name == foldedValueName(name) && (!write.ifHigher || beats(write.text, value)))
                value = write.text;
        }
        return value;
    }

    // A write or retry of `store` with writes kept: whether they stay kept,
    // land, or are refused (and dropped).
    // `lastWritten`: whether the last of the kept writes passed its check.
    enum class Landing { Kept, Landed, Refused };
    Landing land(int store, bool& lastWritten)
    {
        if (lockHeld || lockForeign)
            return Landing::Kept;
        if (kind == FileKind::ReadOnly || kind == FileKind::LinkOutside || kind == FileKind::Foreign) {
            kept[store].clear();
            return Landing::Refused;
        }
        for (const Kept& write : kept[store]) {
            lastWritten = !write.ifHigher || beats(write.text, inFile(write.name));
            if (lastWritten) {
                landed[write.name] = write.text;
                if (kind == FileKind::Missing)
                    kind = FileKind::Plain;
            }
        }
        kept[store].clear();
        return Landing::Landed;
    }
};

// Opens where the lock belongs as another program would, and never blocks.
int holdLock(const fs::path& lock)
{
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeEntry(const fs::path& path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

enum class Planted { Fifo, LinkOutside, LinkNowhere, HardLinkOutside, Folder, Junk };

bool plant(Planted what, const fs::path& at, const Place& where)
{
    removeEntry(at);
    switch (what) {
    case Planted::Fifo: return ::mkfifo(at.c_str(), 0600) == 0;
    case Planted::LinkOutside: return ::symlink(where.outside.c_str(), at.c_str()) == 0;
    case Planted::LinkNowhere: return ::symlink(where.nowhere.c_str(), at.c_str()) == 0;
    case Planted::HardLinkOutside: return ::link(where.outside.c_str(), at.c_str()) == 0;
    case Planted::Folder: return ::mkdir(at.c_str(), 0700) == 0;
    case Planted::Junk: {
        std::ofstream out(at, std::ios::binary);
        out << "half a settings file";
        return out.good();
    }
    }
    return false;
}

bool isTemporaryLooking(const std::string& entry)
{
    return entry.starts_with("Gulpmaw.ini.tmp-");
}

} // namespace

std::string checkStore(std::span<const uint8_t> data)
{
    const Place where;
    {
        std::ofstream out(where.outside, std::ios::binary | std::ios::trunc);
        out << kOutsideText;
    }
    fs::create_directories(where.folder);

    Input in(data);
    Model model;
    const size_t baseSize = in.byte() | static_cast<size_t>(in.byte()) << 8;
    model.base = in.take(baseSize);
    if (in.byte() & 1) {
        std::ofstream out(where.file, std::ios::binary);
        out << model.base;
        model.kind = FileKind::Plain;
    } else {
        model.base.clear();
    }

    std::array<std::unique_ptr<FileSettingsStore>, 2> stores = {std::make_unique<FileSettingsStore>(where.file),
                                                                std::make_unique<FileSettingsStore>(where.file)};
    int heldLock = -1;
    const auto releaseLock = [&] {
        if (heldLock >= 0)
            ::close(heldLock);
        heldLock = -1;
        model.lockHeld = false;
    };
    std::set<std::string> probes = {"HiScoreA", "SoundMode", "FirstRun", "x"};
    std::set<std::string> plantedTemporaries;
    std::string fault;

    for (int step = 0; step < 64 && !in.done() && fault.empty(); ++step) {
        const uint8_t op = in.byte();
        const int s = op >> 7;
        FileSettingsStore& store = *stores[s];
        switch (op % 8) {
        case 0: {
            const std::string name = nameFrom(in);
            if (store.readValue(name) != model.seenBy(s, name))
                fault = "a read that disagrees with the values written, kept or in the file: " + name;
            break;
        }
        case 1: {
            // A plain write, or (bit 6) a high score written only when it
            // beats the stored one.
            const bool ifHigher = op & 0x40;
            const std::string name = nameFrom(in);
            const int32_t score = static_cast<int8_t>(in.byte()) * 10;
            const std::string text = ifHigher ? std::to_string(score) : textFrom(in);
            bool expected = false;
            if (isStorableName(name) && isStorableText(text)) {
                auto& kept = model.kept[s];
                if (!ifHigher)
                    std::erase_if(kept, [&](const Model::Kept& write) { return write.name == foldedValueName(name); });
                kept.push_back({foldedValueName(name), text, ifHigher});
                bool written = false;
                const Model::Landing landing = model.land(s, written);
                expected = landing == Model::Landing::Kept || (landing == Model::Landing::Landed && written);
                if (probes.size() < 12)
                    probes.insert(name);
            }
            const bool answer = ifHigher ? writeIntegerIfHigher(store, name, score) : store.writeValue(name, text);
            if (answer != expected)
                fault = expected ? "a write refused that should have been written or kept"
                                 : "a write taken that should have been refused or not beaten";
            else if (store.pending() != !model.kept[s].empty())
                fault = "writes kept, or not, against the model";
            break;
        }
        case 2:
            if (!model.lockForeign && !model.lockHeld) {
                heldLock = holdLock(where.lock);
                if (heldLock < 0)
                    fault = "the lock still taken after the store's calls returned";
                model.lockHeld = true;
            }
            break;
        case 3: releaseLock(); break;
        case 4: {
            bool written = false;
            const bool expected = model.kept[s].empty() || model.land(s, written) != Model::Landing::Kept;
            if (store.retry() != expected)
                fault = "a retry that kept writes against the model, or landed them";
            break;
        }
        case 5: {
            // Something put into our folder: where the file, the lock or a
            // temporary file belongs.
            const uint8_t what = in.byte();
            const auto kind = static_cast<Planted>(what % 6);
            const int at = (what / 6) % 4;
            if (at == 0) {
                if (kind == Planted::Junk)
                    break;
                if (!plant(kind, where.file, where))
                    return "could not prepare the folder";
                model.landed.clear();
                model.base = kOutsideText;
                model.kind = kind == Planted::HardLinkOutside ? FileKind::Outside
                           : kind == Planted::LinkOutside     ? FileKind::LinkOutside
                                                              : FileKind::Foreign;
            } else if (at == 1) {
                releaseLock();
                if (!plant(kind, where.lock, where))
                    return "could not prepare the folder";
                model.lockForeign = kind != Planted::HardLinkOutside && kind != Planted::Junk;
            } else {
                // The name an older version always used, or one the store
                // might pick itself.
                std::string name = "Gulpmaw.ini.tmp";
                if (at == 3) {
                    name += '-';
                    for (const char c : in.take(6))
                        name += "0123456789abcdefghijklmnopqrstuvwxyz"[static_cast<uint8_t>(c) % 36];
                    plantedTemporaries.insert(name);
                }
                if (!plant(kind, where.folder / name, where))
                    return "could not prepare the folder";
            }
            break;
        }
        case 6: {
            // The file or the lock taken away again by hand.
            if (in.byte() & 1) {
                releaseLock();
                removeEntry(where.lock);
                model.lockForeign = false;
            } else {
                removeEntry(where.file);
                model.kind = FileKind::Missing;
                model.base.clear();
                model.landed.clear();
            }
            break;
        }
        case 7: {
            // The user makes a file of ours read-only, or writable again.
            struct stat info {};
            if (model.kind != FileKind::Plain && model.kind != FileKind::ReadOnly)
                break;
            if (::lstat(where.file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                return "the settings file is not where the model has it";
            const bool readOnly = in.byte() & 1;
            ::chmod(where.file.c_str(), readOnly ? 0444 : 0644);
            model.kind = readOnly ? FileKind::ReadOnly : FileKind::Plain;
            break;
        }
        }
        if (!fault.empty())
            break;

        // What the file holds, as a program started now would see it.
        FileSettingsStore fresh(where.file);
        for (const std::string& name : probes) {
            if (fresh.readValue(name) != model.inFile(name)) {
                fault = "the file does not hold what was written: " + name;
                break;
            }
        }
        if (readText(where.outside) != kOutsideText || fs::exists(fs::symlink_status(where.nowhere)))
            fault = "a file outside the folder changed or was made";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(where.folder, error)) {
            const std::string entryName = entry.path().filename().string();
            if (isTemporaryLooking(entryName) && !plantedTemporaries.contains(entryName))
                fault = "a temporary file left behind: " + entryName;
        }
    }
    releaseLock();
    for (auto& store : stores) {
        if (store->pending() && !store->finish(std::chrono::milliseconds(0)) && !model.lockForeign
            && model.kind != FileKind::ReadOnly)
            fault = fault.empty() ? "kept writes that did not land at the end" : fault;
    }
    return fault;
}

} // namespace chompalot::fuzzing
