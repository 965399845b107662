/*
 * Limits a playback's beeps by the machine's steady clock, and sends About to the real host until
 * it has been shown once with a frontend attached.
 */
#include "qt/playback_host.h"

#include "qt/frontend.h"

namespace chompalot {

namespace {

constexpr int64_t kBeepSpacingMs = 1000;

} // namespace

void PlaybackHost::beep()
{
    const int64_t now = machine_.steadyMs();
    if (lastBeepMs_ && now - *lastBeepMs_ < kBeepSpacingMs)
        return;
    // Only a beep that sounds restarts the second: asked at 0, 600 and 1200 ms, the first and last
    // sound.
    lastBeepMs_ = now;
    host_.beep();
}

void PlaybackHost::showAbout()
{
    if (!aboutShown_ || !frontend_) {
        aboutShown_ = true;
        host_.showAbout();
        return;
    }
    frontend_->about().showWithoutKeyboard();
}

} // namespace chompalot
