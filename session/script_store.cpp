/*
 * Serves settings from a table in memory, so a value written is seen by later reads and is gone
 * once the store is destroyed.
 */
#include "session/script_store.h"

namespace chompalot::session {

std::optional<std::string> ScriptStore::readValue(std::string_view name)
{
    const StoredValue* value = values_.find(name);
    return value ? std::optional<std::string>(value->text) : std::nullopt;
}

bool ScriptStore::writeValue(std::string_view name, std::string_view text)
{
    values_.put(name, text);
    return true;
}

bool ScriptStore::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    // The check gets an empty optional when the name has no value yet; a refusal leaves the table
    // untouched.
    return replaces(readValue(name)) && writeValue(name, text);
}

} // namespace chompalot::session
