/*
 * Parses the numbers and times in script fields, refusing text that is malformed or out of bounds
 * instead of clamping it. The signed reader strips the sign and builds on the unsigned one, and
 * the named values add their own limits and error messages on top.
 */
#include "session/field_values.h"

#include "session/civil_time.h"
#include "session/quote.h"

namespace chompalot::session {

// Takes digits only, with no sign or space. Leading zeros are allowed but count towards the twenty
// characters.
std::optional<uint64_t> unsignedDecimal(std::string_view text, uint64_t max)
{
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    // Nineteen digits never overflow 64 bits: their value is checked once at
    // the end; a twentieth is checked as it comes.
    constexpr size_t kSafeDigits = 19;
    uint64_t value = 0;
    for (char c : text.substr(0, kSafeDigits)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (text.size() > kSafeDigits) {
        const char c = text[kSafeDigits];
        // Tests before multiplying, so nothing wraps: after 1844674407370955161 a last digit 5
        // gives exactly UINT64_MAX and passes, while 6 lowers the limit to 1844674407370955160 and
        // is refused.
        if (c < '0' || c > '9' || value > (UINT64_MAX - static_cast<uint64_t>(c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

std::optional<int64_t> signedDecimal(std::string_view text, int64_t min, int64_t max)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // One more than `max` lets the lowest two's complement value through: for 32 bits, 2147483648
    // is accepted here and negated to INT32_MIN. Without a minus the range check below refuses it.
    const auto magnitude = unsignedDecimal(text, static_cast<uint64_t>(max) + 1);
    if (!magnitude)
        return std::nullopt;
    const int64_t value = negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<int64_t> clockValue(std::string_view value, std::string& error)
{
    const auto ms = parseUtcTimestamp(value);
    if (!ms)
        error = "bad clock " + quoted(value);
    return ms;
}

std::optional<int32_t> localValue(std::string_view value, std::string& error)
{
    // An offset may reach a whole day, 1440 minutes, either way.
    const auto minutes = signedDecimal(value, -1440, 1440);
    if (!minutes) {
        error = "bad local offset " + quoted(value);
        return std::nullopt;
    }
    return static_cast<int32_t>(*minutes);
}

std::optional<int32_t> screenWidthValue(std::string_view value, std::string& error)
{
    const auto width = unsignedDecimal(value, kBelow2To31 - 1);
    if (!width) {
        error = "bad screen width " + quoted(value);
        return std::nullopt;
    }
    return static_cast<int32_t>(*width);
}

std::string minutesText(int32_t minutes)
{
    // `std::to_string` supplies a minus but no plus, so only positive offsets need a sign here.
    std::string text = minutes > 0 ? "+" : "";
    return text += std::to_string(minutes);
}

} // namespace chompalot::session
