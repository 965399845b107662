// The launcher's keys, their rule: the logic under qt/launcher_keys.*.
#include "shell/launcher_keys.h"

#include "shell/launcher.h"

namespace chompalot {

std::optional<int> soundChoiceAfterKey(int selected, int step)
{
    if (selected < 0)
        return step > 0 ? std::optional<int>(0) : std::nullopt;
    const int next = selected + step;
    if (next < 0 || next >= static_cast<int>(kSoundEntries.size()))
        return std::nullopt;
    return next;
}

} // namespace chompalot
