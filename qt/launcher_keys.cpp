// The launcher's keys, from Qt: the event filter over shell/launcher_keys.*.
#include "qt/launcher_keys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include "qt/launcher_dialog.h"
#include "shell/launcher_keys.h"

namespace chompalot {

LauncherKeys::LauncherKeys(LauncherDialog& launcher) : QObject(&launcher), launcher_(launcher)
{
    launcher.setFocusPolicy(Qt::StrongFocus);
    launcher.installEventFilter(this);
}

bool LauncherKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &launcher_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt+P or Ctrl+Return are no PLAY: only the bare keys (the keypad's Enter
    // carries the keypad's mark).
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key repeats: PLAY is pressed once.
        if (!key->isAutoRepeat() && launcher_.playButton().isEnabled() && !launcher_.playButton().isDown())
            launcher_.playButton().animateClick();
        return true;
    case Qt::Key_Escape: launcher_.close(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (const auto chosen = soundChoiceAfterKey(launcher_.soundList().currentIndex(), key->key() == Qt::Key_Up ? -1 : 1))
            Q_EMIT launcher_.soundList().activated(*chosen);
        return true;
    default: return false;
    }
}

} // namespace chompalot
