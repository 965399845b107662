#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace chompalot {

// Looks at the text a value holds before a conditional write; absent when
// the store holds no such value.
using StoredValueCheck = std::function<bool(const std::optional<std::string>& stored)>;

// One named value as a store holds it, its text as written.
struct StoredValue {
    std::string name;
    std::string text;
};

// The per-user store of named text values under one key. Names compare
// without regard to letter case.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> readValue(std::string_view name) = 0;
    // Replaces the value of that name, whatever the case of its letters, and
    // makes it last at once. False when the store refused the write; every
    // value stored before is then kept.
    virtual bool writeValue(std::string_view name, std::string_view text) = 0;
    // As writeValue, but only when `replaces` accepts the text stored under
    // that name now (absent when there is none). The read and the write are
    // one step: another program's write comes before the read or after the
    // write, never between them. True when the text was written.
    virtual bool writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces) = 0;
};

// Whether two names of the store are the same name: ASCII letters compare
// without regard to case.
bool sameValueName(std::string_view a, std::string_view b);
// The name as every name that is the same name spells it: its ASCII letters in lower case.
std::string foldedValueName(std::string_view name);
// The letter as names compare: an ASCII capital as its small letter, any
// other byte as it is.
char asciiLower(char c);

// The text without the spaces and tabs around it.
std::string_view trimBlanks(std::string_view text);

// Decimal text as the store holds it: an optional minus sign and digits,
// within 32 bits. Anything else (empty text included) is not a number.
std::optional<int32_t> parseStoredInteger(std::string_view text);

int32_t readInteger(SettingsStore& store, std::string_view name, int32_t fallback);
void writeInteger(SettingsStore& store, std::string_view name, int32_t value);
// Writes the value only when it is higher than the number stored under that
// name at the moment of writing; a stored text that is absent or no number
// counts as lower. True when it was written.
bool writeIntegerIfHigher(SettingsStore& store, std::string_view name, int32_t value);

} // namespace chompalot
