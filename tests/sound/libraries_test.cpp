/*
 * Checks that the sound libraries enter the process at the first init and no sooner. The dynamic
 * loader is asked which of them are present, before init and after it.
 */
#include <cstdlib>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/sound/sdl_sound_engine.h"

namespace chompalot {
namespace {

bool inProcess(const char* library)
{
    // RTLD_NOLOAD finds a library only if it is already loaded, so asking loads nothing; a hit
    // adds a reference, which dlclose gives back.
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// Its own program, so that nothing else has started sound in the process.
TEST(SoundLibraries, AreOpenedByTheFirstInitAndNotBefore)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SdlLibraryNames names;
    EXPECT_FALSE(inProcess(names.sdl.c_str()));
    EXPECT_FALSE(inProcess(names.mixer.c_str()));

    SdlSoundEngine engine;
    engine.setOutput(2);
    EXPECT_FALSE(engine.load(Sample::Start, "Start.wav"));
    engine.play(Sample::Start);
    engine.close();
    EXPECT_FALSE(inProcess(names.mixer.c_str()));

    engine.init(22050, 8, 0);
    EXPECT_TRUE(engine.deviceOpen());
    EXPECT_TRUE(inProcess(names.sdl.c_str()));
    EXPECT_TRUE(inProcess(names.mixer.c_str()));
    engine.close();
}

} // namespace
} // namespace chompalot
