#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/settings_store.h"

namespace chompalot {

// Named values in the order their names first came, each name once as the
// store matches names. Finding or giving a name its value takes the same time
// however many values there are, so a store of a hundred thousand names is
// read in one pass.
class StoredValues {
public:
    StoredValues() = default;
    StoredValues(std::initializer_list<StoredValue> values);
    StoredValues(const std::vector<StoredValue>& values);

    // Gives `name` the text `text`: the value of the same name, as the store
    // matches names, becomes this one and keeps its place; else it is added at
    // the end.
    void put(std::string_view name, std::string_view text);
    // The value of that name, if there is one.
    const StoredValue* find(std::string_view name) const;
    StoredValue* find(std::string_view name)
    {
        return const_cast<StoredValue*>(static_cast<const StoredValues&>(*this).find(name));
    }

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    // The values in their order.
    const StoredValue& operator[](std::size_t i) const { return values_[i]; }

private:
    std::vector<StoredValue> values_;
    // Where each name is in `values_`, by the name folded as the store matches names.
    std::unordered_map<std::string, std::size_t> places_;
};

} // namespace chompalot
