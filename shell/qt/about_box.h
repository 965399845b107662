#pragma once

#include <QWidget>
#include <functional>

#include "shell/pictures/image.h"

namespace chompalot {

// The About box: modeless, one for the whole run; its close button hides it.
class AboutBox final : public QWidget {
public:
    // `closed` runs when its close button has hidden it.
    AboutBox(const RgbImage& foto, std::function<void()> closed);

    // Shows the box, or brings it to the front when it is shown.
    void showInFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> closed_;
};

} // namespace chompalot
