/*
 * Keeps the values in a vector for their order and maps each folded name to its index there, which
 * stays valid because nothing is removed.
 */
#include "device/stored_values.h"

namespace chompalot {

StoredValues::StoredValues(std::initializer_list<StoredValue> values)
{
    for (const StoredValue& value : values)
        put(value.name, value.text);
}

StoredValues::StoredValues(const std::vector<StoredValue>& values)
{
    for (const StoredValue& value : values)
        put(value.name, value.text);
}

void StoredValues::put(std::string_view name, std::string_view text)
{
    // The index offered is the one push_back fills next; a name already present keeps its old
    // index. After "Ab" at 0, putting "AB" rewrites slot 0, spelling included.
    const auto [place, added] = places_.try_emplace(foldedValueName(name), values_.size());
    if (added)
        values_.push_back({std::string(name), std::string(text)});
    else
        values_[place->second] = {std::string(name), std::string(text)};
}

const StoredValue* StoredValues::find(std::string_view name) const
{
    const auto place = places_.find(foldedValueName(name));
    return place == places_.end() ? nullptr : &values_[place->second];
}

} // namespace chompalot
