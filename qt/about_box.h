#pragma once

#include <QWidget>
#include <functional>

#include <QImage>

namespace chompalot {

// The About box: modeless, one for the whole run; its close button and Esc
// hide it.
class AboutBox final : public QWidget {
public:
    // `closed` runs when it has been hidden. At zoom z every place, size and
    // font is z times larger; `foto` is already at that zoom. The manager
    // keeps it in front of its `owner`.
    AboutBox(const QImage& foto, std::function<void()> closed, int zoom = 1, QWidget* owner = nullptr);
    int zoom() const { return zoom_; }

    // Shows the box, or brings it to the front when it is shown.
    void showInFront();
    // The same, leaving the keyboard with the window that has it.
    void showWithoutKeyboard();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> closed_;
    int zoom_;
};

} // namespace chompalot
