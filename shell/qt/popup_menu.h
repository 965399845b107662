#pragma once

#include <QMenu>
#include <functional>

#include "shell/launcher.h"

namespace chompalot {

// The device's popup menu, built from the menu table: one action per item,
// separators where the table has them, About... as the bold default item,
// each shortcut shown beside its caption. `choose` runs the chosen command,
// from the menu or by its shortcut.
class PopupMenu final : public QMenu {
public:
    explicit PopupMenu(std::function<void(MenuItem)> choose);

    // Lets the shortcuts act while `window` has the keyboard and no menu is
    // open; disabled items' shortcuts do nothing.
    void installShortcuts(QWidget& window);

    QAction* action(MenuItem item) const;

private:
    std::function<void(MenuItem)> choose_;
};

} // namespace chompalot
