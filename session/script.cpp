#include "session/script.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "session/civil_time.h"
#include "session/quote.h"
#include "session/script_file.h"

namespace chompalot::session {

namespace {

// One test for the three blanks, on every byte of a script.
bool isBlank(char c)
{
    constexpr uint64_t kBlanks = uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << '\r';
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (kBlanks >> byte & 1) != 0;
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
        while (at < end && !isBlank(*at))
            ++at;
        if (at > start)
            fields.emplace_back(start, static_cast<size_t>(at - start));
    }
}

std::optional<uint64_t> unsignedDecimal(std::string_view text, uint64_t max)
{
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max)
            return std::nullopt;
    }
    return value;
}

std::optional<int64_t> signedDecimal(std::string_view text, int64_t min, int64_t max)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const auto magnitude = unsignedDecimal(text, static_cast<uint64_t>(max) + 1);
    if (!magnitude)
        return std::nullopt;
    const int64_t value = negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

constexpr uint64_t kBelow2To31 = 0x7fffffff;
constexpr size_t kShortestEventLine = std::string_view("at 0 play\n").size();

std::optional<MouseButton> buttonNamed(std::string_view name)
{
    if (name == "left")
        return MouseButton::Left;
    if (name == "right")
        return MouseButton::Right;
    if (name == "middle")
        return MouseButton::Middle;
    return std::nullopt;
}

std::optional<uint8_t> heldNamed(std::string_view text)
{
    if (text == "none")
        return uint8_t{0};
    static constexpr std::array<std::string_view, 3> names = {"left", "right", "middle"};
    uint8_t held = 0;
    size_t next = 0; // buttons must come in the order left, right, middle
    while (!text.empty()) {
        const size_t plus = text.find('+');
        const std::string_view name = text.substr(0, plus);
        size_t i = next;
        while (i < names.size() && names[i] != name)
            ++i;
        if (i == names.size())
            return std::nullopt;
        held |= static_cast<uint8_t>(1u << i);
        next = i + 1;
        if (plus == std::string_view::npos)
            break;
        text.remove_prefix(plus + 1);
        if (text.empty())
            return std::nullopt;
    }
    return held;
}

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
            putStoredValue(script.store, fields[1], value);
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
            const auto width = unsignedDecimal(value, kBelow2To31 - 1);
            if (!width)
                return "bad screen width " + quoted(value);
            script.screenWidth = static_cast<int32_t>(*width);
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

    static std::optional<int64_t> clockValue(std::string_view value, std::string& error)
    {
        const auto ms = parseUtcTimestamp(value);
        if (!ms)
            error = "bad clock " + quoted(value);
        return ms;
    }

    static std::optional<int32_t> localValue(std::string_view value, std::string& error)
    {
        const auto minutes = signedDecimal(value, -1440, 1440);
        if (!minutes) {
            error = "bad local offset " + quoted(value);
            return std::nullopt;
        }
        return static_cast<int32_t>(*minutes);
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
        const auto action = eventAction(fields, error);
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

    static std::optional<Action> eventAction(const std::vector<std::string_view>& fields, std::string& error)
    {
        const std::string_view kind = fields[2];
        const size_t argc = fields.size() - 3;
        const auto wrongCount = [&](size_t wanted) {
            error = std::string(kind) + " takes " + std::to_string(wanted) + (wanted == 1 ? " field" : " fields");
            return std::nullopt;
        };
        if (kind == "pick") {
            if (argc != 1)
                return wrongCount(1);
            const auto index = unsignedDecimal(fields[3], 2);
            if (!index) {
                error = "bad entry " + quoted(fields[3]);
                return std::nullopt;
            }
            return PickEvent{static_cast<int>(*index)};
        }
        if (kind == "play" || kind == "close" || kind == "dump") {
            if (argc != 0)
                return wrongCount(0);
            if (kind == "play")
                return PlayEvent{};
            if (kind == "close")
                return CloseEvent{};
            return DumpEvent{};
        }
        if (kind == "mouse") {
            if (argc != 5)
                return wrongCount(5);
            const std::string_view what = fields[3];
            const auto control = controlByName(fields[4]);
            if (!control) {
                error = "unknown control " + quoted(fields[4]);
                return std::nullopt;
            }
            const auto x = signedDecimal(fields[6], INT32_MIN, INT32_MAX);
            const auto y = signedDecimal(fields[7], INT32_MIN, INT32_MAX);
            if (!x || !y) {
                error = "bad position";
                return std::nullopt;
            }
            if (what == "down" || what == "up") {
                const auto button = buttonNamed(fields[5]);
                if (!button) {
                    error = "bad button " + quoted(fields[5]);
                    return std::nullopt;
                }
                return MouseButtonEvent{what == "down", *control, *button, static_cast<int32_t>(*x),
                                        static_cast<int32_t>(*y)};
            }
            if (what == "move") {
                const auto held = heldNamed(fields[5]);
                if (!held) {
                    error = "bad held buttons " + quoted(fields[5]);
                    return std::nullopt;
                }
                return MouseMoveEvent{*control, *held, static_cast<int32_t>(*x), static_cast<int32_t>(*y)};
            }
            error = "unknown mouse event " + quoted(what);
            return std::nullopt;
        }
        if (kind == "key") {
            if (argc != 2)
                return wrongCount(2);
            if (fields[3] != "down" && fields[3] != "up") {
                error = "unknown key event " + quoted(fields[3]);
                return std::nullopt;
            }
            const auto code = unsignedDecimal(fields[4], 65535);
            if (!code) {
                error = "bad key code " + quoted(fields[4]);
                return std::nullopt;
            }
            return KeyEvent{fields[3] == "down", static_cast<uint16_t>(*code)};
        }
        if (kind == "menu") {
            if (argc != 1)
                return wrongCount(1);
            for (const MenuEntry& entry : kMenu)
                if (entry.name == fields[3])
                    return MenuEvent{entry.item};
            error = "unknown menu item " + quoted(fields[3]);
            return std::nullopt;
        }
        if (kind == "clock" || kind == "local") {
            if (argc != 1)
                return wrongCount(1);
            if (kind == "clock") {
                const auto ms = clockValue(fields[3], error);
                if (!ms)
                    return std::nullopt;
                return ClockEvent{*ms};
            }
            const auto minutes = localValue(fields[3], error);
            if (!minutes)
                return std::nullopt;
            return LocalEvent{*minutes};
        }
        if (kind == "link") {
            if (argc != 1)
                return wrongCount(1);
            if (fields[3] == "La_Email")
                return LinkEvent{Link::Email};
            if (fields[3] == "La_Http")
                return LinkEvent{Link::Http};
            error = "unknown link " + quoted(fields[3]);
            return std::nullopt;
        }
        error = "unknown event " + quoted(kind);
        return std::nullopt;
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
    if (keepsAsIs)
        return "store " + value.name + (text.empty() ? "" : " " + value.text);
    const auto number = parseStoredInteger(text);
    return "store " + value.name + (number ? " " + std::to_string(*number) : "");
}

std::string minutesText(int32_t minutes)
{
    return minutes > 0 ? "+" + std::to_string(minutes) : std::to_string(minutes);
}

std::string eventText(const Action& action)
{
    static constexpr std::string_view buttons[] = {"left", "right", "middle"};
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            const auto place = [](ControlId control, int32_t x, int32_t y) {
                return std::string(controlInfo(control).name) + " " + std::to_string(x) + " " + std::to_string(y);
            };
            if constexpr (std::is_same_v<E, PickEvent>)
                return "pick " + std::to_string(e.index);
            else if constexpr (std::is_same_v<E, PlayEvent>)
                return "play";
            else if constexpr (std::is_same_v<E, MouseButtonEvent>)
                return std::string(e.down ? "mouse down " : "mouse up ") + std::string(controlInfo(e.control).name) +
                       " " + std::string(buttons[static_cast<int>(e.button)]) + " " + std::to_string(e.x) + " " +
                       std::to_string(e.y);
            else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                std::string held;
                for (int i = 0; i < 3; ++i) {
                    if (!(e.held & (1u << i)))
                        continue;
                    if (!held.empty())
                        held += '+';
                    held += buttons[i];
                }
                const std::string where = place(e.control, e.x, e.y);
                const size_t blank = where.find(' ');
                return "mouse move " + where.substr(0, blank) + " " + (held.empty() ? "none" : held) +
                       where.substr(blank);
            } else if constexpr (std::is_same_v<E, KeyEvent>)
                return std::string(e.down ? "key down " : "key up ") + std::to_string(e.code);
            else if constexpr (std::is_same_v<E, MenuEvent>) {
                for (const MenuEntry& entry : kMenu)
                    if (entry.item == e.item)
                        return "menu " + std::string(entry.name);
                return "menu";
            } else if constexpr (std::is_same_v<E, LinkEvent>)
                return e.link == Link::Email ? "link La_Email" : "link La_Http";
            else if constexpr (std::is_same_v<E, CloseEvent>)
                return "close";
            else if constexpr (std::is_same_v<E, ClockEvent>)
                return "clock " + formatUtcTimestamp(e.utcMs);
            else if constexpr (std::is_same_v<E, LocalEvent>)
                return "local " + minutesText(e.minutes);
            else
                return "dump";
        },
        action);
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
        return ScriptError{number == 0 ? 1 : number, "no end"};
    for (const size_t i : parser.respacedEvents)
        parser.script.events[i].textAt += text.size();
    parser.script.texts += parser.respaced;
    return std::move(parser.script);
}

} // namespace chompalot::replay
