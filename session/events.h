#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "device/controls.h"
#include "device/device_window.h"
#include "shell/launcher.h"

namespace chompalot::session {

// The fields of an event after the word that names it.
using EventFields = std::span<const std::string_view>;

// Every event type reads its fields (`read`: none with an error that says
// why, or none without one when the fields are those of another event of the
// same word) and writes them back (`write`: each after a space, as `read`
// takes them) in events.cpp; the session runs it (session.cpp).

struct PickEvent {
    int index;
    static std::optional<PickEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct PlayEvent {
    static std::optional<PlayEvent> read(EventFields, std::string&) { return PlayEvent{}; }
    void write(std::string&) const {}
};
struct MouseButtonEvent {
    bool down;
    ControlId control;
    MouseButton button;
    int32_t x, y;
    static std::optional<MouseButtonEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct MouseMoveEvent {
    ControlId control;
    uint8_t held;
    int32_t x, y;
    static std::optional<MouseMoveEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct KeyEvent {
    bool down;
    uint16_t code;
    static std::optional<KeyEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct MenuEvent {
    MenuItem item;
    static std::optional<MenuEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct LinkEvent {
    Link link;
    static std::optional<LinkEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct CloseEvent {
    static std::optional<CloseEvent> read(EventFields, std::string&) { return CloseEvent{}; }
    void write(std::string&) const {}
};
// The UTC time at the event's moment.
struct ClockEvent {
    int64_t utcMs;
    static std::optional<ClockEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
// Local time = UTC + minutes from now on.
struct LocalEvent {
    int32_t minutes;
    static std::optional<LocalEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
// The screen's width as the logic sees it, from now on.
struct ScreenEvent {
    int32_t width;
    static std::optional<ScreenEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
// The window system put the device window there, in the device's pixels.
struct PlaceEvent {
    int32_t left, top;
    static std::optional<PlaceEvent> read(EventFields fields, std::string& error);
    void write(std::string& out) const;
};
struct DumpEvent {
    static std::optional<DumpEvent> read(EventFields, std::string&) { return DumpEvent{}; }
    void write(std::string&) const {}
};

// The events of a script after `at T`, one row each: the type that holds
// it, the word that names it and how many fields follow the word. Events of
// one word (mouse down or up, mouse move) are tried in the table's order.
#define CHOMPALOT_EVENTS(X)             \
    X(PickEvent, "pick", 1)             \
    X(PlayEvent, "play", 0)             \
    X(MouseButtonEvent, "mouse", 5)     \
    X(MouseMoveEvent, "mouse", 5)       \
    X(KeyEvent, "key", 2)               \
    X(MenuEvent, "menu", 1)             \
    X(LinkEvent, "link", 1)             \
    X(CloseEvent, "close", 0)           \
    X(ClockEvent, "clock", 1)           \
    X(LocalEvent, "local", 1)           \
    X(ScreenEvent, "screen", 1)         \
    X(PlaceEvent, "place", 2)           \
    X(DumpEvent, "dump", 0)

// Each row adds ", type"; the `void` before them only opens the list.
template <typename Opening, typename... Events>
using VariantOf = std::variant<Events...>;
#define CHOMPALOT_EVENT_TYPE(type, word, fields) , type
using Action = VariantOf<void CHOMPALOT_EVENTS(CHOMPALOT_EVENT_TYPE)>;
#undef CHOMPALOT_EVENT_TYPE

// The event of a directive's fields after `at T`, the word first; none, with
// the message that says why, for fields that name no event or a bad one.
std::optional<Action> readEvent(std::span<const std::string_view> fields, std::string& error);

// The directive of an event after `at T`, as a script writes it and the
// trace echoes it: its fields joined by single spaces, numbers in plain
// decimal, a local offset with its sign.
std::string eventText(const Action& action);

} // namespace chompalot::session
