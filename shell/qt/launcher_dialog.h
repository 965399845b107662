#pragma once

#include <QWidget>
#include <functional>

#include "shell/pictures/image.h"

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
    };

    LauncherDialog(const RgbImage& piccina, Handlers handlers);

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
    // It has no close button; PLAY is the way on.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> firstPainted_;
    QComboBox* soundList_;
    QPushButton* playButton_;
};

} // namespace chompalot
