/*
 * Takes over from the script the screen width and one flag per sample.
 */
#include "tools/replay/replay_world.h"

namespace chompalot::replay {

ReplayWorld::ReplayWorld(const session::Script& script) : screenWidth_(script.screenWidth)
{
    for (int i = 0; i < kSampleCount; ++i)
        noSample_[i] = script.noSample[i];
}

} // namespace chompalot::replay
