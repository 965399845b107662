#include "shell/qt/frontend.h"

#include "shell/launcher.h"

namespace chompalot {

QtFrontend::QtFrontend(Program& program, const Clock& clock, PictureSource pictures)
    : program_(program), pictures_(std::move(pictures)), driver_(program, clock, [this] { refresh(); })
{
    TSplashForm& splash = program.splash;
    // Every event that the logic handles ends with the view brought up to date.
    const auto thenRefresh = [this](auto action) {
        return [this, action](auto... arguments) {
            action(arguments...);
            refresh();
        };
    };
    device_ = std::make_unique<DeviceWindow>(program.form1, pictures_, [this] { refresh(); });
    device_->setWindowTitle(QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    launcher_ =
        std::make_unique<LauncherDialog>(pictures_.piccina(), LauncherDialog::Handlers{
                                                                  thenRefresh([&splash](int index) { splash.pick(index); }),
                                                                  thenRefresh([&splash] { splash.Puls_PlayClick(); }),
                                                                  thenRefresh([&splash] { splash.La_EmailClick(); }),
                                                                  thenRefresh([&splash] { splash.La_HttpClick(); }),
                                                                  thenRefresh([&splash] { splash.menuCommand(MenuItem::PM_10Exit); }),
                                                              });
    menu_ = std::make_unique<PopupMenu>(thenRefresh([&splash](MenuItem item) { splash.menuCommand(item); }));
    menu_->installShortcuts(*device_);
    device_->setContextMenu(menu_.get());
}

AboutBox& QtFrontend::about()
{
    if (!about_)
        about_ = std::make_unique<AboutBox>(pictures_.foto(), [this] { takeKeyboard(); });
    return *about_;
}

void QtFrontend::start()
{
    program_.start();
    refresh();
    launcher_->centre();
    if (program_.splash.shown()) {
        // The logic has the device window shown off the screen from the start;
        // a window manager would pull it partly back on, so it is mapped only
        // when PLAY has put it in its place. Its pictures are made ready once
        // the launcher is on the screen.
        launcher_->whenFirstPainted([this] { device_->prepare(); });
        launcher_->show();
    } else {
        showDevice();
    }
}

void QtFrontend::showDevice()
{
    if (device_->isVisible())
        return;
    device_->move(program_.form1.Left, program_.form1.Top);
    device_->show();
}

void QtFrontend::takeKeyboard()
{
    showDevice();
    device_->raise();
    device_->activateWindow();
}

void QtFrontend::refresh()
{
    device_->sync();
    syncLauncher();
    driver_.arm();
}

void QtFrontend::syncLauncher()
{
    const TSplashForm& splash = program_.splash;
    launcher_->setSelection(splash.selected());
    launcher_->setPlayEnabled(splash.playEnabled());
    // The window system gives the keyboard back to the main window when a
    // window in front of it goes away.
    if (!splash.shown() && launcher_->isVisible()) {
        launcher_->hide();
        takeKeyboard();
    }
}

} // namespace chompalot
