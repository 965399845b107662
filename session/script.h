#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/sound_engine.h"
#include "session/civil_time.h"
#include "session/events.h"
#include "session/field_values.h"
#include "session/script_store.h"

namespace chompalot::session {

struct Event {
    int64_t at;
    // Where the script's `texts` hold the directive after `at T`, its fields
    // joined by single spaces: an hour of events takes no allocation of its own.
    size_t textAt;
    size_t textSize;
    Action action;
};

struct Script {
    int64_t clockUtcMs = kFirstOfJanuary2026Ms;
    int32_t localMinutes = 0;
    StoredValues store;
    bool noSample[kSampleCount] = {};
    int32_t screenWidth = 1024;
    std::vector<Event> events;
    // The script itself, where most directives stand joined as they are,
    // then those that the script spaced otherwise.
    std::string texts;
    int64_t end = 0;

    std::string_view text(const Event& event) const { return std::string_view(texts).substr(event.textAt, event.textSize); }
};

struct ScriptError {
    int64_t line;
    // Pieces of the script in it are shown escaped and cut (quote.h).
    std::string message;
};

// Reads a whole script; the first fault found stops it.
std::variant<Script, ScriptError> parseScript(std::string text);

// Reads the script at `path` ("-": standard input) as the replay tool reads
// it; a script that cannot be read or is bad gives the one line that says
// so, with the path as it was `given` (escaped) and the faulty line's number.
std::variant<Script, std::string> loadScript(const std::string& path, const std::string& given);

// The `store` line that reads back as the same value: the text as it is
// where a line can hold it, else as the logic reads it (the number, or an
// empty text where it reads as the default). None for a name that no line
// can hold; the logic never reads such a name.
std::optional<std::string> storeDirective(const StoredValue& value);

} // namespace chompalot::session
