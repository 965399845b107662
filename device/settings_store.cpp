#include "device/settings_store.h"

#include <charconv>
#include <string>
#include <system_error>

namespace chompalot {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string foldedValueName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = asciiLower(c);
    return folded;
}

bool sameValueName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// Someone editing the file by hand may leave blanks around the number, and
// leading zeros are still plain decimal, so both are accepted. A plus sign is
// nothing we ever write and stays foreign, like any other character.
std::optional<int32_t> parseStoredInteger(std::string_view text)
{
    text = trimBlanks(text);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

int32_t readInteger(SettingsStore& store, std::string_view name, int32_t fallback)
{
    const std::optional<std::string> text = store.readValue(name);
    if (!text)
        return fallback;
    return parseStoredInteger(*text).value_or(fallback);
}

// The game goes on whether or not the store took the value.
void writeInteger(SettingsStore& store, std::string_view name, int32_t value)
{
    store.writeValue(name, std::to_string(value));
}

bool writeIntegerIfHigher(SettingsStore& store, std::string_view name, int32_t value)
{
    return store.writeValueIf(name, std::to_string(value), [value](const std::optional<std::string>& stored) {
        const std::optional<int32_t> number = stored ? parseStoredInteger(*stored) : std::nullopt;
        return !number || value > *number;
    });
}

} // namespace chompalot
