/*
 * Turns arbitrary bytes into short text for messages. One loop decodes a character at a time, then
 * copies it, puts a backslash before it or spells its bytes in hex; a second loop only counts what
 * lies past the limit. Both public functions share this path and differ in the quotes.
 */
#include "session/quote.h"

#include <cstdint>

namespace chompalot::session {

namespace {

// The length of the valid UTF-8 character at the start of text, 0 when it
// starts none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t characterLength(std::string_view text, char32_t& code)
{
    // Bytes are read unsigned, since a plain char may be negative and would fail the range tests
    // below. The text must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t least = 0;
    // C0 and C1 could only start overlong two-byte forms, so the range begins at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = code << 6 | (byte(i) & 0x3F);
    }
    // `least` catches longer overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Controls, and the invisible characters that reorder or hide what follows
// them on a terminal.
bool printable(char32_t code)
{
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
        return false;
    if ((code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
        (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF)
        return false;
    return true;
}

void appendByte(std::string& out, char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto value = static_cast<uint8_t>(c);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0x0F];
}

std::string shown(std::string_view text, bool inQuotes)
{
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < kShownCharacters) {
        char32_t code = 0;
        const std::size_t length = characterLength(text.substr(at), code);
        // The length is tested first, because a failed decode can leave a partial value in `code`.
        if (length == 0 || !printable(code)) {
            // A valid but unprintable character has all its bytes spelled out, so U+200B becomes
            // \xe2\x80\x8b, yet counts as one.
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                appendByte(out, text[at + i]);
        } else if (code == '\\' || (inQuotes && code == '\'')) {
            out += '\\';
            out += static_cast<char>(code);
        } else {
            out.append(text.substr(at, length));
        }
        // An invalid byte still moves on by one, so the loop always advances.
        at += length == 0 ? 1 : length;
        ++characters;
    }
    // Text of exactly kShownCharacters characters ends here, without a note.
    if (at == text.size())
        return inQuotes ? "'" + out + "'" : out;
    // Counting the rest costs one pass over it, and tells how much was left out.
    while (at < text.size()) {
        char32_t code = 0;
        const std::size_t length = characterLength(text.substr(at), code);
        at += length == 0 ? 1 : length;
        ++characters;
    }
    const std::string note = " (cut: the first " + std::to_string(kShownCharacters) + " of " +
                             std::to_string(characters) + " characters)";
    // The dots stand outside the closing quote, so they can't be taken for part of the text.
    return (inQuotes ? "'" + out + "'..." : out + "...") + note;
}

} // namespace

std::string escaped(std::string_view text) { return shown(text, false); }

std::string quoted(std::string_view text) { return shown(text, true); }

} // namespace chompalot::replay
