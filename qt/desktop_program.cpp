#include "qt/desktop_program.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "platform/pictures/picture_set.h"
#include "qt/zoomed.h"
#include "shell/zoom.h"

namespace chompalot {

namespace {

// The session is told the screen as it starts, at the zoom of the start,
// which the frontend keeps from then on.
std::unique_ptr<session::LiveSession> makeSession(const session::MachineClock& machine, QtHost& host, PlaybackHost* playHost,
                                                  int zoom, SoundEngine& engine, SettingsStore& store,
                                                  const session::Script* play, session::Session::Flush trace)
{
    if (play)
        return std::make_unique<session::LiveSession>(machine, *playHost, engine, store, *play, std::move(trace));
    return std::make_unique<session::LiveSession>(machine, host, engine, store, screenWidthAt(zoom), std::move(trace));
}

// The desktop's own scale: with Qt's scaling off, its logical dots per inch
// (what the desktop sets as its font resolution) against the 96 of 1:1.
int desktopsZoom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kMinZoom;
    return desktopZoom(screen->logicalDotsPerInch() / 96.0, screenRoom());
}

// The zoom asked for, lowered to the largest that fits the screen; a stored
// zoom so lowered stays stored for a screen that has room for it, and the
// command line's is lowered with a word.
int fittedStartZoom(std::optional<int> commandLine, std::optional<int> stored)
{
    const ScreenRoom room = screenRoom();
    const int zoom = fittedZoom(startZoom(commandLine, stored, desktopsZoom()), room);
    if (commandLine && zoom < *commandLine)
        std::fprintf(stderr, "chompalot: zoom %d does not fit the screen's %d x %d pixels; zoom %d instead\n",
                     *commandLine, room.width, room.height, zoom);
    return zoom;
}

} // namespace

DesktopProgram::DesktopProgram(const session::SystemClock& machine, FileSettingsStore& store, const session::Script* play,
                               session::Session::Flush trace, std::optional<int> zoom)
    : playHost(play ? std::make_unique<PlaybackHost>(host, machine) : nullptr), store(store),
      playStore(play ? play->store : StoredValues{}),
      playSounds(play ? std::make_unique<session::ScriptSounds>(engine, *play) : nullptr),
      zoomAtStart(fittedStartZoom(zoom, storedZoom(runStore()))),
      session(makeSession(machine, host, playHost.get(), zoomAtStart, runSounds(), runStore(), play, std::move(trace))),
      frontend(*session, embeddedPictureSource(), runStore(), zoomAtStart, WakeTimer::Kernel)
{
    host.attach(frontend);
    if (playHost)
        playHost->attach(frontend);
}

} // namespace chompalot
