#include "session/script_store.h"

namespace chompalot::session {

std::optional<std::string> ScriptStore::readValue(std::string_view name)
{
    for (const StoredValue& value : values_)
        if (sameValueName(value.name, name))
            return value.text;
    return std::nullopt;
}

void putStoredValue(std::vector<StoredValue>& values, std::string_view name, std::string_view text)
{
    for (StoredValue& value : values) {
        if (sameValueName(value.name, name)) {
            value = {std::string(name), std::string(text)};
            return;
        }
    }
    values.push_back({std::string(name), std::string(text)});
}

bool ScriptStore::writeValue(std::string_view name, std::string_view text)
{
    putStoredValue(values_, name, text);
    return true;
}

bool ScriptStore::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    return replaces(readValue(name)) && writeValue(name, text);
}

} // namespace chompalot
