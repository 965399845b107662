// The launcher's keys, their rule: the logic under qt/launcher_keys.*, which
// takes the keys from Qt.
#pragma once

#include <optional>

namespace chompalot {

// The launcher's Up (-1) and Down (+1) move the sound choice as a pick in the
// list would: the entry now chosen, or nothing when the key does nothing (at
// either end of the list, or Up with nothing chosen; Down with nothing chosen
// takes the first entry).
std::optional<int> soundChoiceAfterKey(int selected, int step);

} // namespace chompalot
