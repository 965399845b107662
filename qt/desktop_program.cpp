#include "qt/desktop_program.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/pictures/picture_set.h"
#include "shell/zoom.h"

namespace chompalot {

namespace {

// The session reads the screen as it starts, at the zoom of the start.
std::unique_ptr<session::LiveSession> makeSession(const session::MachineClock& machine, QtHost& host, PlaybackHost* playHost,
                                                  int zoom, SoundEngine& engine, SettingsStore& store,
                                                  const session::Script* play, session::Session::Flush trace)
{
    host.setStartZoom(zoom);
    if (play)
        return std::make_unique<session::LiveSession>(machine, *playHost, engine, store, *play, std::move(trace));
    return std::make_unique<session::LiveSession>(machine, host, engine, store, std::move(trace));
}

// The desktop's own scale: with Qt's scaling off, its logical dots per inch
// (what the desktop sets as its font resolution) against the 96 of 1:1.
int desktopsZoom()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kMinZoom;
    return desktopZoom(screen->logicalDotsPerInch() / 96.0, screen->geometry().height());
}

} // namespace

DesktopProgram::DesktopProgram(const session::MachineClock& machine, const session::Script* play, session::Session::Flush trace,
                               std::optional<int> zoom)
    : playHost(play ? std::make_unique<PlaybackHost>(host, machine) : nullptr), playStore(play ? play->store : StoredValues{}),
      playSounds(play ? std::make_unique<session::ScriptSounds>(engine, *play) : nullptr),
      zoomAtStart(startZoom(zoom, storedZoom(runStore()), desktopsZoom())),
      session(makeSession(machine, host, playHost.get(), zoomAtStart, runSounds(), runStore(), play, std::move(trace))),
      frontend(*session, embeddedPictureSource(), runStore(), zoomAtStart)
{
    host.attach(frontend);
    if (playHost)
        playHost->attach(frontend);
}

} // namespace chompalot
