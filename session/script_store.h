#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "device/settings_store.h"
#include "device/stored_values.h"

namespace chompalot::session {

// A settings store that lives in memory only: a replay's, or a playback's,
// which must never touch the user's own file, and the tests'.
class ScriptStore : public SettingsStore {
public:
    explicit ScriptStore(StoredValues values) : values_(std::move(values)) {}

    std::optional<std::string> readValue(std::string_view name) override;
    bool writeValue(std::string_view name, std::string_view text) override;
    bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) override;

protected:
    StoredValues& stored() { return values_; }

private:
    StoredValues values_;
};

} // namespace chompalot::session
