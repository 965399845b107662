#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/settings_store.h"

namespace chompalot::session {

// Gives `name` the text `text`: the value of the same name, as the logic
// matches names, becomes this one; else it is added at the end.
void putStoredValue(std::vector<StoredValue>& values, std::string_view name, std::string_view text);

// A settings store that lives in memory only: a replay's, or a playback's,
// which must never touch the user's own file.
class ScriptStore final : public SettingsStore {
public:
    explicit ScriptStore(std::vector<StoredValue> values) : values_(std::move(values)) {}

    std::optional<std::string> readValue(std::string_view name) override;
    bool writeValue(std::string_view name, std::string_view text) override;
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

private:
    std::vector<StoredValue> values_;
};

} // namespace chompalot::session
