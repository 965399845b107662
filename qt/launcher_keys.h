// The launcher's keys, from Qt: the event filter over shell/launcher_keys.*,
// which holds their rule.
#pragma once

#include <QObject>

namespace chompalot {

class LauncherDialog;

// The launcher from the keyboard, as a dialog's default button would have it
// (the sound list and PLAY take no keyboard focus): Return, keypad Enter and
// Space press PLAY while it is enabled, with the same look and steps as a
// click; Esc closes the launcher, which ends the program as Exit does; Up and
// Down change the sound choice as a pick in the list would. Each is what it
// does, never a key: no key of the launcher reaches the device's logic.
class LauncherKeys final : public QObject {
public:
    explicit LauncherKeys(LauncherDialog& launcher);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LauncherDialog& launcher_;
};

} // namespace chompalot
