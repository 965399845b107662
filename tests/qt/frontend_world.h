#pragma once

#include "qt/frontend.h"
#include "qt/qt_host.h"
#include "test_pictures.h"
#include "testing/world.h"

namespace chompalot::test {

// The real host and windows around the logic, on a virtual clock and an
// in-memory store that has seen a first run (its box would wait for a click).
struct FrontendWorld {
    FrontendWorld()
    {
        store.values["FirstRun"] = "1";
        host.attach(frontend);
    }

    chompalot::testing::ManualMachineClock clock;
    QtHost host;
    chompalot::testing::TestEngine engine;
    chompalot::testing::MemoryStore store;
    session::LiveSession session{clock, host, engine, store, host.screenWidth(), [](std::string&) {}};
    Program& program = session.program();
    PictureSet pictures = patternedPictures();
    QtFrontend frontend{session, pictures, store, 1};
};

} // namespace chompalot::test
