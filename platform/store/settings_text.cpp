/*
 * Finds, lists and rewrites the name=value lines that belong to one section of a settings text.
 * The readers and the writer split the text into lines, classify each with parseLine and track
 * whether the last header was ours, so entries above the first header are ignored. For a repeated
 * name the first line counts: the readers stop at it, and withStoredValue replaces it and drops
 * the rest. withStoredValue does not check its input, so callers must first pass the name and text
 * through isStorableName and isStorableText.
 */
#include "platform/store/settings_text.h"

#include <unordered_set>
#include <vector>

#include "device/settings_store.h"

namespace chompalot {

namespace {

// A file edited on another system may end its lines with CR LF.
std::string_view withoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The lines are views into text, which must outlive them. A final newline adds no empty line:
// "a\n" gives one line, "a\n\nb" three.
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

ParsedLine parseLine(std::string_view line)
{
    ParsedLine parsed;
    const std::string_view content = withoutCarriageReturn(line);
    const std::string_view trimmed = trimBlanks(content);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        parsed.kind = LineKind::Header;
        parsed.ourSection =
            sameValueName(trimBlanks(trimmed.substr(1, trimmed.size() - 2)), kSettingsKey);
        return parsed;
    }
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return parsed;
    // The first equals sign splits the line, so a value may hold more of them: "a=b=c" is the name
    // "a" with the value "b=c". The name is trimmed but blanks in the value are kept.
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

} // namespace

std::optional<std::string> findStoredValue(std::string_view fileText, std::string_view name)
{
    bool inOurSection = false;
    for (const std::string_view line : splitLines(fileText)) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == LineKind::Header) {
            inOurSection = parsed.ourSection;
        } else if (parsed.kind == LineKind::Entry && inOurSection
                   && sameValueName(parsed.name, name)) {
            // An oversized value ends the search as absent; a later line of the same name is not
            // used in its place.
            if (parsed.value.size() > kMaxStoredValueBytes)
                return std::nullopt;
            return std::string(parsed.value);
        }
    }
    return std::nullopt;
}

StoredValues storedValues(std::string_view fileText)
{
    StoredValues values;
    // Names already met, a too long first text among them: a later line of the same name is not read.
    std::unordered_set<std::string> met;
    bool inOurSection = false;
    for (const std::string_view line : splitLines(fileText)) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == LineKind::Header) {
            // The order of these tests matters: a name is marked as met only inside our section,
            // and before its size is checked.
            inOurSection = parsed.ourSection;
        } else if (parsed.kind == LineKind::Entry && inOurSection && met.insert(foldedValueName(parsed.name)).second
                   && parsed.value.size() <= kMaxStoredValueBytes) {
            values.put(parsed.name, parsed.value);
        }
    }
    return values;
}

std::string withStoredValue(std::string_view fileText, std::string_view name,
                            std::string_view text)
{
    // kept holds views of this string, so it must live until the result is joined; the same goes
    // for header below.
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
            // Later lines of the same name are dropped, even from a second section of ours, so one
            // value remains.
            if (replaced)
                continue;
            replaced = true;
            kept.push_back(newLine);
            if (inFirstOurSection)
                insertAt = kept.size();
            continue;
        }
        kept.push_back(line);
        // The header itself counts, so an empty section takes the value right below it. With the
        // lines "[ours]", "a=1", "" and "[other]", insertAt ends at 2 and the new entry goes
        // before the blank line.
        if (inFirstOurSection && !trimBlanks(withoutCarriageReturn(line)).empty())
            insertAt = kept.size();
    }

    const std::string header = "[" + std::string(kSettingsKey) + "]";
    if (!replaced) {
        if (sawOurSection) {
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
        } else {
            // A blank line sets the new section apart, unless the text is empty or already ends in
            // one.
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
        // A text without a final newline gains one. Untouched lines keep their carriage return, as
        // splitLines leaves it in the view.
        result += '\n';
    }
    return result;
}

bool isStorableName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxStoredNameBytes)
        return false;
    // parseLine would take such a line for a comment, or for a header: "[a" with the text "b]"
    // makes "[a=b]".
    if (name.front() == '[' || name.front() == ';' || name.front() == '#')
        return false;
    // Reading trims names, so one with outer blanks would not be found again.
    if (trimBlanks(name).size() != name.size())
        return false;
    for (const char c : name) {
        // Through unsigned char, bytes from 0x80 up pass; as a signed char they would be negative
        // and fall below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '=')
            return false;
    }
    return true;
}

bool isStorableText(std::string_view text)
{
    // The length of 3 is given because the literal holds a null, where a plain conversion would
    // stop. A carriage return is refused since one at the end would be lost on reading.
    return text.size() <= kMaxStoredValueBytes
        && text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

} // namespace chompalot
