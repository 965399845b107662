#pragma once

#include <QWidget>
#include <functional>

#include <QImage>

class QComboBox;
class QPushButton;

namespace chompalot {

// The launcher dialog. It shows what the launcher's logic tells it and hands
// every pick and click back to it.
class LauncherDialog final : public QWidget {
public:
    struct Handlers {
        std::function<void(int)> pick;
        std::function<void()> play;
        std::function<void()> email;
        std::function<void()> http;
        // A window manager that offers a close button, Alt+F4 or a taskbar
        // entry despite the hints asked the launcher to close.
        std::function<void()> close;
    };

    // At zoom z every place, size and font is z times larger; `piccina` is
    // already at that zoom.
    LauncherDialog(const QImage& piccina, Handlers handlers, int zoom = 1);

    void setSelection(int index); // -1: nothing selected
    void setPlayEnabled(bool enabled);
    // Centres the window on the primary screen.
    void centre();
    // Raises and activates the dialog when it is shown.
    void bringForward();
    // `then` runs once, from the event loop, after the dialog's first paint
    // has gone to the screen.
    void whenFirstPainted(std::function<void()> then) { firstPainted_ = std::move(then); }

    QComboBox& soundList() const { return *soundList_; }
    QPushButton& playButton() const { return *playButton_; }

protected:
    bool event(QEvent* event) override;
    // It asks for no close button, PLAY being the way on; where the window
    // manager offers one anyway, a close that did nothing would be a dead
    // end, so it ends the program as Exit does.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> firstPainted_;
    std::function<void()> close_;
    bool centredWithFrame_ = false;
    QComboBox* soundList_;
    QPushButton* playButton_;
};

} // namespace chompalot
