#include "qt/frontend.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "shell/player_controls.h"
#include "shell/launcher.h"
#include "qt/launcher_keys.h"
#include "qt/message_box_zoom.h"
#include "qt/zoomed.h"
#include "shell/zoom.h"

namespace chompalot {

QtFrontend::QtFrontend(session::LiveSession& session, PictureSource pictures, SettingsStore& store, int zoom,
                       WakeTimer wake)
    : session_(session), pictures_(std::move(pictures)), store_(store), zoom_(zoom),
      driver_(session, wake, [this] { refresh(); })
{
    using namespace session;
    device_ = std::make_unique<DeviceWindow>(
        session.program().form1, pictures_, [this](const session::Action& action) { input(action); }, zoom_);
    if (session.playing())
        device_->keepPlacesFromLogic();
    device_->setWindowTitle(QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    launcher_ = std::make_unique<LauncherDialog>(photoAtZoom(pictures_, "Im_Piccina", pictures_.piccina(), zoom_),
                                                 LauncherDialog::Handlers{
                                                     [this](int index) { input(session::PickEvent{index}); },
                                                     [this] { input(session::PlayEvent{}); },
                                                     [this] { input(session::LinkEvent{Link::Email}); },
                                                     [this] { input(session::LinkEvent{Link::Http}); },
                                                     [this] { input(session::MenuEvent{MenuItem::PM_10Exit}); },
                                                 },
                                                 zoom_);
    new LauncherKeys(*launcher_);
    launcherLost_ = std::make_unique<X11WindowLost>(*launcher_, [this] {
        if (session_.program().splash.shown())
            input(session::MenuEvent{MenuItem::PM_10Exit});
    });
    device_->controls().setMap(storedControls(store_));
    pads_ = std::make_unique<PadInput>(*device_);
    // The device's pictures are decoded while PLAY is held down, not at the
    // launcher, where nobody may ever press it: the release that plays comes
    // a tenth of a second later, and the device shows at once. The window
    // still takes them itself when it is shown some other way.
    QObject::connect(&launcher_->playButton(), &QPushButton::pressed, [this] { device_->prepare(); });
    // A new resolution of the screen, once the device is on it, is news to the logic.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QObject::connect(screen, &QScreen::geometryChanged, device_.get(), [this] {
            if (device_->isVisible() && !session_.playing())
                tellScreen();
        });
}

// The device's menu and its shortcuts are first needed with the device: they
// are made once the launcher is on the screen, or when something asks for them
// sooner, so that they hold back neither the launcher's first picture nor PLAY.
void QtFrontend::makeMenu()
{
    if (menu_)
        return;
    menu_ = std::make_unique<PopupMenu>([this](MenuItem item) { input(session::MenuEvent{item}); },
                                        [this](int chosen) { setZoom(chosen); }, zoom_);
    controlsChooser_ = std::make_unique<ControlsChooser>(
        *menu_, device_->controls(), *pads_, store_, [this] { return zoom_; }, [this] { takeKeyboard(); }, device_.get());
    menu_->installShortcuts(*device_);
    // However the menu closes, the keyboard comes back to the device (before
    // a command it chose opens a box, which then takes it).
    QObject::connect(menu_.get(), &QMenu::aboutToHide, device_.get(), [this] { takeKeyboard(); });
    // The zooms offered are those that fit the screen as it is now.
    QObject::connect(menu_.get(), &QMenu::aboutToShow, device_.get(),
                     [this] { menu_->offerZooms([](int z) { return zoomFits(z, screenRoom()); }); });
    device_->setContextMenu(menu_.get());
}

PopupMenu& QtFrontend::menu()
{
    makeMenu();
    return *menu_;
}

ControlsChooser& QtFrontend::controlsChooser()
{
    makeMenu();
    return *controlsChooser_;
}

AboutBox& QtFrontend::about()
{
    // Built at the zoom of the time; a box of another zoom is built anew when
    // it is next opened, not while it is up.
    if (!about_ || aboutGone_ || (about_->zoom() != zoom_ && !about_->isVisible())) {
        aboutLost_.reset();
        about_ = std::make_unique<AboutBox>(photoAtZoom(pictures_, "Im_Foto", pictures_.foto(), zoom_),
                                            [this] { takeKeyboard(); }, zoom_, device_.get());
        aboutGone_ = false;
        aboutLost_ = std::make_unique<X11WindowLost>(*about_, [this] {
            aboutGone_ = true;
            takeKeyboard();
        });
    }
    return *about_;
}

void QtFrontend::setZoom(int zoom)
{
    const int before = zoom_;
    zoom_ = zoom;
    const TForm1& form1 = session_.program().form1;
    const QPoint logicPlace(form1.Left, form1.Top);
    // On the screen, the device keeps its top edge and its horizontal centre,
    // and comes wholly onto the screen if it must; the logic learns its new
    // screen and place. A playback's logic is not told: its window keeps the
    // script's place at the new zoom.
    const bool tellLogic = device_->isVisible() && !session_.playing();
    QPoint place = logicPlace;
    if (tellLogic && zoom != before) {
        const QPoint shown = zoomed(logicPlace, before);
        const QRect area = availableArea();
        const int left = shown.x() + (TForm1::Width * before - TForm1::Width * zoom) / 2;
        place = unzoomed(QPoint(std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - TForm1::Width * zoom)),
                                std::clamp(shown.y(), area.top(),
                                           std::max(area.top(), area.bottom() + 1 - TForm1::Height * zoom))),
                         zoom);
    }
    device_->setZoom(zoom, place);
    if (menu_)
        menu_->setZoom(zoom);
    storeZoom(store_, zoom);
    // An About box that is up takes the zoom at once, where it stands.
    if (about_ && about_->isVisible() && about_->zoom() != zoom) {
        const QPoint at = about_->frameGeometry().topLeft();
        about_->hide();
        about().move(at);
        about_->showInFront();
    }
    // So does a message box.
    for (QMessageBox* box : device_->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        if (box->isVisible())
            zoomMessageBox(*box, zoom);
    if (tellLogic && zoom != before) {
        tellScreen();
        if (place != logicPlace)
            input(session::PlaceEvent{place.x(), place.y()});
    }
}

void QtFrontend::tellScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        input(session::ScreenEvent{unzoomed(screen->geometry().width(), zoom_)});
}

void QtFrontend::input(const session::Action& action)
{
    session_.input(action);
    refresh();
}

void QtFrontend::start()
{
    session_.start();
    refresh();
    if (session_.program().splash.shown()) {
        launcher_->centre();
        // The logic has the device window shown off the screen from the start;
        // a window manager would pull it partly back on, so it is mapped only
        // when PLAY has put it in its place.
        launcher_->whenFirstPainted([this] {
            makeMenu();
            if (onScreen_)
                onScreen_();
        });
        launcher_->show();
    } else {
        showDevice();
        if (onScreen_)
            onScreen_();
    }
}

void QtFrontend::showDevice()
{
    if (device_->isVisible())
        return;
    makeMenu();
    const TForm1& form1 = session_.program().form1;
    device_->move(zoomed(QPoint(form1.Left, form1.Top), zoom_));
    device_->show();
    if (!deviceShownOnce_) {
        deviceShownOnce_ = true;
        // A manager that never maps the device leaves the player nothing to
        // end the program with.
        unlessViewableAfter(*device_, 3000, [this] {
            if (session_.ended())
                return;
            std::fputs("chompalot: the window manager did not show the device window within 3 s; the program ends\n",
                       stderr);
            input(session::CloseEvent{});
        });
    }
}

void QtFrontend::takeKeyboard()
{
    showDevice();
    device_->raise();
    device_->activateWindow();
    // A message box still up stays in front of the device, with the keyboard.
    for (QMessageBox* box : device_->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        if (box->isVisible()) {
            box->raise();
            box->activateWindow();
        }
    }
}

void QtFrontend::refresh()
{
    device_->sync();
    syncLauncher();
    driver_.arm();
}

void QtFrontend::syncLauncher()
{
    if (!launcher_)
        return;
    const TSplashForm& splash = session_.program().splash;
    if (splash.shown()) {
        launcher_->setSelection(splash.selected());
        launcher_->setPlayEnabled(splash.playEnabled());
        return;
    }
    // Gone for good once PLAY has put the device on the screen: what the
    // launcher holds (its widgets, its picture, its window's backing store) is
    // freed before the device's first paint needs the memory, once the event
    // loop is out of the handler of its button.
    const bool wasUp = launcher_->isVisible();
    launcherLost_.reset();
    launcher_->hide();
    launcher_.release()->deleteLater();
    // The window system gives the keyboard back to the main window when a
    // window in front of it goes away.
    if (wasUp)
        takeKeyboard();
}

} // namespace chompalot
