#pragma once

#include <QMenu>
#include <functional>

#include "shell/launcher.h"

namespace chompalot {

// The device's popup menu, built from the menu table: one action per item,
// separators where the table has them, About... as the bold default item,
// each shortcut shown beside its caption. `choose` runs the chosen command,
// from the menu or by its shortcut. After the table's items, a separator and
// the "Zoom" submenu, 1× to 4× with the current one checked: a zoom is the
// frontend's, never a command of the logic, and `chooseZoom` takes it.
class PopupMenu final : public QMenu {
public:
    PopupMenu(std::function<void(MenuItem)> choose, std::function<void(int)> chooseZoom, int zoom = 1);

    // Checks the zoom's entry; the menu's text takes the zoom when it next opens.
    void setZoom(int zoom);
    QMenu& zoomMenu() const { return *zoomMenu_; }
    // Enables the zooms that `fits`, disables the others.
    void offerZooms(const std::function<bool(int)>& fits);

    // Lets the shortcuts act while `window` has the keyboard and no menu is
    // open; disabled items' shortcuts do nothing.
    void installShortcuts(QWidget& window);

    QAction* action(MenuItem item) const;

protected:
    void showEvent(QShowEvent* event) override;
    // The zoom submenu's show event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(MenuItem)> choose_;
    std::function<void(int)> chooseZoom_;
    QMenu* zoomMenu_;
    QFont baseFont_;
};

} // namespace chompalot
