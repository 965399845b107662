#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace chompalot::session {

// No script comes near this; past it, the input is no script at all (a
// device that never ends, a file of another kind), and reading stops.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;

// Reads a whole script from the file at path, or from standard input for
// "-": a regular file, a device or a pipe read to its end. A folder, a file
// that cannot be opened or read, and more than kMaxScriptBytes are refused,
// with the reason in why.
std::optional<std::string> readScriptFile(const std::string& path, std::string& why);

} // namespace chompalot::replay
