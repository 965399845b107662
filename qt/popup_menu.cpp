/*
 * Builds the popup menu from the menu table and adds a Zoom submenu whose entries carry their zoom
 * as data. A chosen entry or a shortcut goes out through one of the two callbacks, and nothing
 * here changes the zoom by itself: setZoom has to be called for the check mark and the fonts to
 * follow.
 */
#include "qt/popup_menu.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QShowEvent>

#include "qt/x11_window_type.h"
#include "qt/zoomed.h"
#include "qt/zoomed_style.h"
#include "shell/zoom.h"

namespace chompalot {

namespace {

QKeySequence shortcutOf(int virtualKey)
{
    // 0 means no shortcut, 27 is Esc, and any other value is taken as a function key counted from
    // 112, so 116 gives F5. A table entry with another kind of key needs a case of its own here.
    switch (virtualKey) {
    case 27: return QKeySequence(Qt::Key_Escape);
    case 0: return {};
    default: return QKeySequence(Qt::Key_F1 + (virtualKey - 112));
    }
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

PopupMenu::PopupMenu(std::function<void(MenuItem)> choose, std::function<void(int)> chooseZoom, int zoom)
    : choose_(std::move(choose)), chooseZoom_(std::move(chooseZoom)), baseFont_(font())
{
    for (const MenuEntry& entry : kMenu) {
        if (entry.separatorBefore)
            addSeparator();
        // The shortcut is only shown here, after the tab: while the menu is
        // open its keys are the menu's own, and Esc closes it.
        QString caption = text(entry.caption);
        if (const QKeySequence shortcut = shortcutOf(entry.shortcut); !shortcut.isEmpty())
            caption += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
        QAction* action = addAction(caption);
        action->setObjectName(text(entry.name));
        action->setData(static_cast<int>(entry.item));
        action->setEnabled(entry.enabled);
        const MenuItem item = entry.item;
        connect(action, &QAction::triggered, this, [this, item] { choose_(item); });
        if (item == MenuItem::PM_1About)
            setDefaultAction(action);
    }

    addSeparator();
    zoomMenu_ = addMenu(QStringLiteral("Zoom"));
    zoomMenu_->setObjectName(QStringLiteral("Zoom"));
    auto* zooms = new QActionGroup(zoomMenu_);
    for (int z = kMinZoom; z <= kMaxZoom; ++z) {
        QAction* action = zoomMenu_->addAction(QStringLiteral("%1\u00D7").arg(z));
        action->setCheckable(true);
        action->setActionGroup(zooms);
        action->setData(z);
        connect(action, &QAction::triggered, this, [this, z] { chooseZoom_(z); });
    }
    // Comes after the loop, since it checks one of the entries made there and sets the submenu's
    // font.
    setZoom(zoom);
    // Named as a window manager's list would show them.
    setWindowTitle(text(kApplicationTitle));
    zoomMenu_->setWindowTitle(zoomMenu_->title());
    // Each menu's native window is made at its first showing, not at the
    // start of the program: the show event comes before the window is
    // mapped, and gives it the popup menu's type.
    zoomMenu_->installEventFilter(this);
}

void PopupMenu::showEvent(QShowEvent* event)
{
    setX11WindowType(*this, X11WindowType::PopupMenu);
    QMenu::showEvent(event);
}

bool PopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == zoomMenu_ && event->type() == QEvent::Show)
        setX11WindowType(*zoomMenu_, X11WindowType::PopupMenu);
    return QMenu::eventFilter(watched, event);
}

void PopupMenu::setZoom(int zoom)
{
    // setChecked does not emit triggered, so marking the current zoom never calls chooseZoom_
    // back.
    for (QAction* action : zoomMenu_->actions())
        action->setChecked(action->data().toInt() == zoom);
    // Starts from the font saved at construction, not the present one, so zooms don't pile up:
    // going from 2 to 3 asks for 3 times the base font, not 3 times the doubled one.
    setFont(zoomedFont(baseFont_, zoom));
    zoomMenu_->setFont(zoomedFont(baseFont_, zoom));
    setZoomedStyle(*this, zoom);
}

void PopupMenu::offerZooms(const std::function<bool(int)>& fits)
{
    for (QAction* action : zoomMenu_->actions())
        action->setEnabled(fits(action->data().toInt()));
}

void PopupMenu::installShortcuts(QWidget& window)
{
    for (const MenuEntry& entry : kMenu) {
        const QKeySequence shortcut = shortcutOf(entry.shortcut);
        if (shortcut.isEmpty())
            continue;
        // The window owns these actions, apart from the menu's own, and the menu is the
        // connection's context, so a shortcut stops calling choose_ once the menu is destroyed.
        auto* action = new QAction(&window);
        action->setObjectName(text(entry.name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(entry.enabled);
        const MenuItem item = entry.item;
        connect(action, &QAction::triggered, this, [this, item] { choose_(item); });
        window.addAction(action);
    }
}

QAction* PopupMenu::action(MenuItem item) const
{
    // The Zoom submenu's own entry is in this list too but has no data. Without the isValid test
    // its toInt would give 0 and could match the item whose value is 0.
    for (QAction* a : actions())
        if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == static_cast<int>(item))
            return a;
    return nullptr;
}

} // namespace chompalot
