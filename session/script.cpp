#include "session/script.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "session/field_values.h"
#include "session/quote.h"
#include "session/script_file.h"

namespace chompalot::session {

namespace {

// The three blanks, looked up for every byte of a script.
constexpr auto kBlanks = [] {
    std::array<bool, 256> blanks{};
    blanks[' '] = blanks['\t'] = blanks['\r'] = true;
    return blanks;
}();

bool isBlank(char c) { return kBlanks[static_cast<unsigned char>(c)]; }

// The first blank from `at` on, else `end`, looked for eight bytes at a time:
// blanks are bytes below '!', and the lowest byte below it in a word is found
// exactly by the subtraction, whose borrows run only upwards from it.
const char* fieldEnd(const char* at, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kEachByte = 0x0101010101010101;
        constexpr uint64_t kHighBits = kEachByte * 0x80;
        while (end - at >= 8) {
            uint64_t word;
            std::memcpy(&word, at, sizeof word);
            const uint64_t belowBang = (word - kEachByte * '!') & ~word & kHighBits;
            if (belowBang == 0) {
                at += 8;
                continue;
            }
            const char* const first = at + std::countr_zero(belowBang) / 8;
            if (isBlank(*first))
                return first;
            at = first + 1; // a control byte inside a field
        }
    }
    while (at < end && !isBlank(*at))
        ++at;
    return at;
}

// Into `fields`, which keeps its room from line to line.
void splitFields(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end) {
        while (at < end && isBlank(*at))
            ++at;
        const char* const start = at;
        at = fieldEnd(at, end);
        if (at > start)
            fields.emplace_back(start, static_cast<size_t>(at - start));
    }
}

constexpr size_t kShortestEventLine = std::string_view("at 0 play\n").size();

struct Parser {
    Script script;
    const char* source = nullptr; // the script's text, which the fields lie in
    std::string respaced;         // the texts of directives spaced otherwise, joined
    std::vector<size_t> respacedEvents;
    std::vector<std::string_view> lineFields; // the current line's, kept for the room it holds
    bool sawEvent = false;
    bool sawEnd = false;
    int64_t lastTime = 0;

    // An empty message means the line was good.
    std::string line(std::string_view raw)
    {
        const size_t hash = raw.find('#');
        const std::string_view text = raw.substr(0, hash);
        splitFields(text, lineFields);
        const auto& fields = lineFields;
        if (fields.empty())
            return {};
        if (sawEnd)
            return "directive after end";
        const std::string_view directive = fields[0];
        if (directive == "at")
            return event(fields);
        if (directive == "end") {
            if (fields.size() != 2)
                return "end takes one time";
            const auto at = unsignedDecimal(fields[1], kBelow2To31);
            if (!at)
                return "bad time " + quoted(fields[1]);
            if (static_cast<int64_t>(*at) < lastTime)
                return "time goes backwards";
            script.end = static_cast<int64_t>(*at);
            sawEnd = true;
            return {};
        }
        if (directive == "clock" || directive == "local" || directive == "store" || directive == "nosample" ||
            directive == "screen") {
            if (sawEvent)
                return "setup directive " + quoted(directive) + " after the first event";
            return setup(directive, fields, text);
        }
        return "unknown directive " + quoted(directive);
    }

    std::string setup(std::string_view directive, const std::vector<std::string_view>& fields, std::string_view text)
    {
        if (directive == "store") {
            if (fields.size() < 2)
                return "store needs a name";
            // The text is the rest of the line after the name and its blanks.
            size_t at = static_cast<size_t>(fields[1].data() - text.data()) + fields[1].size();
            while (at < text.size() && isBlank(text[at]))
                ++at;
            std::string_view value = text.substr(at);
            while (!value.empty() && isBlank(value.back()))
                value.remove_suffix(1);
            script.store.put(fields[1], value);
            return {};
        }
        if (fields.size() != 2)
            return std::string(directive) + " takes one value";
        const std::string_view value = fields[1];
        std::string error;
        if (directive == "clock") {
            const auto ms = clockValue(value, error);
            if (!ms)
                return error;
            script.clockUtcMs = *ms;
        } else if (directive == "local") {
            const auto minutes = localValue(value, error);
            if (!minutes)
                return error;
            script.localMinutes = *minutes;
        } else if (directive == "screen") {
            const auto width = screenWidthValue(value, error);
            if (!width)
                return error;
            script.screenWidth = *width;
        } else {
            for (int i = 0; i < kSampleCount; ++i) {
                if (value == sampleName(static_cast<Sample>(i))) {
                    script.noSample[i] = true;
                    return {};
                }
            }
            return "unknown sample " + quoted(value);
        }
        return {};
    }

    std::string event(const std::vector<std::string_view>& fields)
    {
        if (fields.size() < 3)
            return "at needs a time and an event";
        const auto at = unsignedDecimal(fields[1], kBelow2To31);
        if (!at)
            return "bad time " + quoted(fields[1]);
        if (static_cast<int64_t>(*at) < lastTime)
            return "time goes backwards";
        std::string error;
        const auto action = readEvent(std::span(fields).subspan(2), error);
        if (!action)
            return error;
        lastTime = static_cast<int64_t>(*at);
        sawEvent = true;
        const auto [textAt, textSize] = placeText(fields, 2);
        script.events.push_back({lastTime, textAt, textSize, *action});
        return {};
    }

    // Where the fields from `from` on stand joined by single spaces: in the
    // line itself when its blanks between them are single spaces, else in
    // `respaced`, which follows the script once it is read.
    std::pair<size_t, size_t> placeText(const std::vector<std::string_view>& fields, size_t from)
    {
        const char* first = fields[from].data();
        const char* last = fields.back().data() + fields.back().size();
        size_t joinedSize = fields.size() - from - 1;
        for (size_t i = from; i < fields.size(); ++i)
            joinedSize += fields[i].size();
        bool singleSpaces = static_cast<size_t>(last - first) == joinedSize;
        for (size_t i = from + 1; singleSpaces && i < fields.size(); ++i)
            singleSpaces = fields[i].data()[-1] == ' ';
        if (singleSpaces)
            return {static_cast<size_t>(first - source), joinedSize};
        const size_t at = respaced.size();
        for (size_t i = from; i < fields.size(); ++i) {
            if (i > from)
                respaced += ' ';
            respaced += fields[i];
        }
        respacedEvents.push_back(script.events.size());
        return {at, joinedSize};
    }
};

} // namespace

std::variant<Script, std::string> loadScript(const std::string& path, const std::string& given)
{
    const std::string shownPath = escaped(given);
    std::string why;
    std::optional<std::string> text = readScriptFile(path, why);
    if (!text)
        return shownPath + ": " + why;
    auto parsed = parseScript(std::move(*text));
    if (const auto* error = std::get_if<ScriptError>(&parsed))
        return shownPath + ":" + std::to_string(error->line) + ": " + error->message;
    return std::get<Script>(std::move(parsed));
}

std::optional<std::string> storeDirective(const StoredValue& value)
{
    const auto unsafe = [](char c) { return c == '#' || c == '\n' || c == '\r'; };
    const auto blankOrUnsafe = [&](char c) { return isBlank(c) || unsafe(c); };
    if (value.name.empty() || std::any_of(value.name.begin(), value.name.end(), blankOrUnsafe))
        return std::nullopt;
    const std::string_view text = value.text;
    const bool keepsAsIs = std::none_of(text.begin(), text.end(), unsafe) &&
                           (text.empty() || (!isBlank(text.front()) && !isBlank(text.back())));
    std::string directive = "store " + value.name;
    if (keepsAsIs) {
        if (!text.empty())
            directive.append(" ").append(text);
    } else if (const auto number = parseStoredInteger(text)) {
        directive.append(" ").append(std::to_string(*number));
    }
    return directive;
}

std::variant<Script, ScriptError> parseScript(std::string script)
{
    Parser parser;
    // Room for as many events as the text can hold, each line at least
    // "at 0 play" and its end, without a pass to count them: an hour of play
    // holds tens of thousands, and room that no event takes costs no memory.
    parser.script.events.reserve(script.size() / kShortestEventLine + 1);
    parser.script.texts = std::move(script);
    const std::string_view text = parser.script.texts;
    parser.source = text.data();
    int64_t number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        ++number;
        const std::string message = parser.line(text.substr(start, stop - start));
        if (!message.empty())
            return ScriptError{number, message};
        start = stop + 1;
    }
    if (!parser.sawEnd)
        return ScriptError{number == 0 ? 1 : number,
                           "no end; a recording cut short (NAME.part) is finished by dropping a cut-off last line "
                           "and adding 'end T', T the time of its last event"};
    for (const size_t i : parser.respacedEvents)
        parser.script.events[i].textAt += text.size();
    parser.script.texts += parser.respaced;
    return std::move(parser.script);
}

} // namespace chompalot::session
