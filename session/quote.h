#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chompalot::session {

// The most characters (code points) of one piece of a script that an error
// message shows.
inline constexpr std::size_t kShownCharacters = 80;

// A piece of a script or a path as an error message shows it, safe for a
// terminal and short whatever the input: its first kShownCharacters
// characters, every byte of a control character or of anything that is not
// printable UTF-8 as \xNN (a backslash as \\), and a note saying so when it
// was cut. A byte that starts no valid character counts as one character.
std::string escaped(std::string_view text);

// The same between single quotes, a quote inside as \'.
std::string quoted(std::string_view text);

} // namespace chompalot::replay
