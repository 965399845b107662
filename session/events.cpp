/*
 * Turns a script line's fields into an event and an event back into text. `readEvent` walks
 * `kEventRows`, built from the table that also makes the `Action` variant, and offers the fields
 * after the word to the rows of that word until one takes them. `eventText` goes the other way:
 * the variant's index picks the row, and the event appends its own fields. Readers index their
 * fields without checking the size, because `readEvent` compares the count with the row's first.
 */
#include "session/events.h"

#include <array>
#include <iterator>

#include "session/civil_time.h"
#include "session/field_values.h"
#include "session/quote.h"

namespace chompalot::session {

namespace {

// A name's position is both the `MouseButton` value it stands for and its bit in a held mask, so
// this order must stay that of the enum.
constexpr std::array<std::string_view, 3> kButtons = {"left", "right", "middle"};

std::optional<MouseButton> buttonNamed(std::string_view name)
{
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (name == kButtons[i])
            return static_cast<MouseButton>(i);
    return std::nullopt;
}

// Reads "none" or names joined by '+' into a mask: "left+middle" sets bits 0 and 2, giving 5. The
// search for each name starts after the last one found, so "middle+left" and "left+left" are both
// refused and a mask has one spelling.
std::optional<uint8_t> heldNamed(std::string_view text)
{
    if (text == "none")
        return uint8_t{0};
    uint8_t held = 0;
    size_t next = 0; // buttons must come in the order left, right, middle
    while (!text.empty()) {
        const size_t plus = text.find('+');
        const std::string_view name = text.substr(0, plus);
        size_t i = next;
        while (i < kButtons.size() && kButtons[i] != name)
            ++i;
        if (i == kButtons.size())
            return std::nullopt;
        held |= static_cast<uint8_t>(1u << i);
        next = i + 1;
        if (plus == std::string_view::npos)
            break;
        text.remove_prefix(plus + 1);
        // A '+' with nothing after it is refused here; otherwise the loop would end and accept
        // "left+".
        if (text.empty())
            return std::nullopt;
    }
    return held;
}

void writeNumber(std::string& out, int64_t value)
{
    out += ' ';
    out += std::to_string(value);
}

void writeWord(std::string& out, std::string_view word)
{
    out += ' ';
    out += word;
}

// The fields that every mouse event has, CONTROL WHAT X Y after its kind.
struct MousePlace {
    ControlId control;
    int32_t x, y;
};

// Needs all five fields of a mouse event. It leaves the kind and the WHAT field to the caller,
// since a press and a move read WHAT differently.
std::optional<MousePlace> mousePlace(EventFields fields, std::string& error)
{
    const auto control = controlByName(fields[1]);
    if (!control) {
        error = "unknown control " + quoted(fields[1]);
        return std::nullopt;
    }
    const auto x = signedDecimal(fields[3], INT32_MIN, INT32_MAX);
    const auto y = signedDecimal(fields[4], INT32_MIN, INT32_MAX);
    if (!x || !y) {
        error = "bad position";
        return std::nullopt;
    }
    return MousePlace{*control, static_cast<int32_t>(*x), static_cast<int32_t>(*y)};
}

void writeMouse(std::string& out, std::string_view kind, ControlId control, std::string_view what, int32_t x,
                int32_t y)
{
    writeWord(out, kind);
    writeWord(out, controlInfo(control).name);
    writeWord(out, what);
    writeNumber(out, x);
    writeNumber(out, y);
}

// The event of one value, when the value was good.
template <typename E, typename Value>
std::optional<E> ofValue(const std::optional<Value>& value)
{
    if (!value)
        return std::nullopt;
    return E{*value};
}

// One entry of the table; `fields` counts those after the word, and `read` has one signature for
// all event types so that the rows fit in one array.
struct EventRow {
    std::string_view word;
    size_t fields;
    std::optional<Action> (*read)(EventFields fields, std::string& error);
};

// Wraps a type's own `read` so that its result becomes an `Action`; the error passes through
// untouched, empty or not.
template <typename E>
std::optional<Action> readAs(EventFields fields, std::string& error)
{
    if (auto event = E::read(fields, error))
        return Action(*event);
    return std::nullopt;
}

#define CHOMPALOT_EVENT_ROW(type, word, fields) EventRow{word, fields, &readAs<type>},
// In the order of `Action`'s alternatives, which the same table makes.
constexpr EventRow kEventRows[] = {CHOMPALOT_EVENTS(CHOMPALOT_EVENT_ROW)};
#undef CHOMPALOT_EVENT_ROW
static_assert(std::size(kEventRows) == std::variant_size_v<Action>);

} // namespace

// Three entries can be picked, 0 to 2.
std::optional<PickEvent> PickEvent::read(EventFields fields, std::string& error)
{
    const auto index = unsignedDecimal(fields[0], 2);
    if (!index) {
        error = "bad entry " + quoted(fields[0]);
        return std::nullopt;
    }
    return PickEvent{static_cast<int>(*index)};
}

void PickEvent::write(std::string& out) const { writeNumber(out, index); }

std::optional<MouseButtonEvent> MouseButtonEvent::read(EventFields fields, std::string& error)
{
    // A move is told from a press before its place is read: a place that is
    // bad is reported by the move's own reading all the same.
    if (fields[0] != "down" && fields[0] != "up")
        return std::nullopt;
    const auto place = mousePlace(fields, error);
    if (!place)
        return std::nullopt;
    const auto button = buttonNamed(fields[2]);
    if (!button) {
        error = "bad button " + quoted(fields[2]);
        return std::nullopt;
    }
    return MouseButtonEvent{fields[0] == "down", place->control, *button, place->x, place->y};
}

void MouseButtonEvent::write(std::string& out) const
{
    writeMouse(out, down ? "down" : "up", control, kButtons[static_cast<size_t>(button)], x, y);
}

std::optional<MouseMoveEvent> MouseMoveEvent::read(EventFields fields, std::string& error)
{
    const auto place = mousePlace(fields, error);
    // The place is read before the kind is checked, so an unknown kind with a bad place is
    // reported as the bad place, and one with a good place falls through to the "unknown mouse
    // event" message.
    if (!place || fields[0] != "move")
        return std::nullopt;
    const auto buttons = heldNamed(fields[2]);
    if (!buttons) {
        error = "bad held buttons " + quoted(fields[2]);
        return std::nullopt;
    }
    return MouseMoveEvent{place->control, *buttons, place->x, place->y};
}

void MouseMoveEvent::write(std::string& out) const
{
    std::string buttons;
    // Going up through the bits gives the order that `heldNamed` demands: a mask of 5 becomes
    // "left+middle", and 0 becomes "none".
    for (size_t i = 0; i < kButtons.size(); ++i) {
        if (!(held & (1u << i)))
            continue;
        if (!buttons.empty())
            buttons += '+';
        buttons += kButtons[i];
    }
    writeMouse(out, "move", control, buttons.empty() ? "none" : buttons, x, y);
}

std::optional<KeyEvent> KeyEvent::read(EventFields fields, std::string& error)
{
    // No error is set here, so `readEvent` words the message itself, as "unknown key event".
    if (fields[0] != "down" && fields[0] != "up")
        return std::nullopt;
    const auto code = unsignedDecimal(fields[1], 65535);
    if (!code) {
        error = "bad key code " + quoted(fields[1]);
        return std::nullopt;
    }
    return KeyEvent{fields[0] == "down", static_cast<uint16_t>(*code)};
}

void KeyEvent::write(std::string& out) const
{
    writeWord(out, down ? "down" : "up");
    writeNumber(out, code);
}

std::optional<MenuEvent> MenuEvent::read(EventFields fields, std::string& error)
{
    for (const MenuEntry& entry : kMenu)
        if (entry.name == fields[0])
            return MenuEvent{entry.item};
    error = "unknown menu item " + quoted(fields[0]);
    return std::nullopt;
}

// Finds the name in the same table that `read` searches, so the text reads back as the same item
// as long as each item has a single row there.
void MenuEvent::write(std::string& out) const
{
    for (const MenuEntry& entry : kMenu)
        if (entry.item == item)
            writeWord(out, entry.name);
}

std::optional<LinkEvent> LinkEvent::read(EventFields fields, std::string& error)
{
    if (fields[0] == "La_Email")
        return LinkEvent{Link::Email};
    if (fields[0] == "La_Http")
        return LinkEvent{Link::Http};
    error = "unknown link " + quoted(fields[0]);
    return std::nullopt;
}

void LinkEvent::write(std::string& out) const { writeWord(out, link == Link::Email ? "La_Email" : "La_Http"); }

std::optional<ClockEvent> ClockEvent::read(EventFields fields, std::string& error)
{
    return ofValue<ClockEvent>(clockValue(fields[0], error));
}

void ClockEvent::write(std::string& out) const { writeWord(out, formatUtcTimestamp(utcMs)); }

std::optional<LocalEvent> LocalEvent::read(EventFields fields, std::string& error)
{
    return ofValue<LocalEvent>(localValue(fields[0], error));
}

void LocalEvent::write(std::string& out) const { writeWord(out, minutesText(minutes)); }

std::optional<ScreenEvent> ScreenEvent::read(EventFields fields, std::string& error)
{
    return ofValue<ScreenEvent>(screenWidthValue(fields[0], error));
}

void ScreenEvent::write(std::string& out) const { writeNumber(out, width); }

std::optional<PlaceEvent> PlaceEvent::read(EventFields fields, std::string& error)
{
    const auto left = signedDecimal(fields[0], INT32_MIN, INT32_MAX);
    const auto top = signedDecimal(fields[1], INT32_MIN, INT32_MAX);
    if (!left || !top) {
        error = "bad place";
        return std::nullopt;
    }
    return PlaceEvent{static_cast<int32_t>(*left), static_cast<int32_t>(*top)};
}

void PlaceEvent::write(std::string& out) const
{
    writeNumber(out, left);
    writeNumber(out, top);
}

// Expects at least the word in `fields`, and an empty `error` on entry: text left in it would make
// a reader's silent refusal look like a failure and keep the next row of the word from being
// tried.
std::optional<Action> readEvent(std::span<const std::string_view> fields, std::string& error)
{
    const std::string_view word = fields[0];
    const EventFields rest = fields.subspan(1);
    bool named = false;
    for (const EventRow& row : kEventRows) {
        if (row.word != word)
            continue;
        // Checked only at the first row of a word, so rows that share a word must take the same
        // number of fields, as the two mouse rows do with five.
        if (!named && rest.size() != row.fields) {
            error = std::string(word) + " takes " + std::to_string(row.fields) +
                    (row.fields == 1 ? " field" : " fields");
            return std::nullopt;
        }
        named = true;
        if (auto action = row.read(rest, error))
            return action;
        // An error means that the fields belong to this row but are bad, so the search stops. None
        // without an error lets a later row try: "mouse move" is passed over by `MouseButtonEvent`
        // and taken by `MouseMoveEvent`.
        if (!error.empty())
            return std::nullopt;
    }
    // `rest[0]` exists whenever `named` is set, because the readers that take no fields always
    // succeed and have returned by now.
    error = named ? "unknown " + std::string(word) + " event " + quoted(rest[0]) : "unknown event " + quoted(word);
    return std::nullopt;
}

std::string eventText(const Action& action)
{
    // The index works as a row number because variant and rows come from one table: a
    // `MouseButtonEvent` has index 2, whose row gives "mouse", and its `write` adds " down" and
    // the rest.
    std::string text(kEventRows[action.index()].word);
    std::visit([&](const auto& event) { event.write(text); }, action);
    return text;
}

} // namespace chompalot::session
