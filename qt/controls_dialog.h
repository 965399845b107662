// The "Controls…" dialog: which key and pad button stand for each of the
// device's keys and buttons.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "shell/player_controls.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace chompalot {

class MappedControls;
class PadInput;
class PopupMenu;
class SettingsStore;

// The six actions with their key and pad button. Return (or a click) on an
// action listens: the next key or pad button is taken for it, Esc cancels; a
// key or button that another action had moves from it, and the dialog says
// so. "Defaults" puts every action back. Each change takes effect at once
// through `changed`.
class ControlsDialog final : public QDialog {
public:
    // `closed` runs when the dialog has been hidden. It belongs to `owner`,
    // in front of which the window manager keeps it.
    ControlsDialog(ControlMap map, std::function<void(const ControlMap&)> changed, std::function<void()> closed,
                   int zoom = 1, QWidget* owner = nullptr);
    ~ControlsDialog() override;
    int zoom() const { return zoom_; }

    const ControlMap& map() const { return map_; }
    // The action listened for, if any.
    std::optional<PlayerAction> listening() const { return listening_; }
    void listen(PlayerAction action);
    // A pad button pressed while the dialog is up.
    void padButton(PadButton button);
    // The last change or refusal, in words.
    QString status() const;

    QTreeWidget& actions() const { return *actions_; }
    QPushButton& defaultsButton() const { return *defaults_; }
    QPushButton& closeButton() const { return *close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopListening();
    void refresh();
    void apply(const ControlMap& map, const QString& status);

    ControlMap map_;
    std::function<void(const ControlMap&)> changed_;
    std::function<void()> closed_;
    int zoom_;
    std::optional<PlayerAction> listening_;
    QTreeWidget* actions_;
    QLabel* status_;
    QPushButton* defaults_;
    QPushButton* close_;
};

// The menu's "Controls…" item, after the Zoom submenu, and its one dialog,
// built at the zoom of the time: one of another zoom is built anew when it is
// next opened. The dialog, the item and the stored value stay beside the
// session, as the zoom does: no trace holds them.
class ControlsChooser {
public:
    // A change goes to `controls` at once and into `store` as "Controls";
    // `closed` runs when the dialog has gone. The dialog belongs to `owner`.
    ControlsChooser(PopupMenu& menu, MappedControls& controls, PadInput& pads, SettingsStore& store,
                    std::function<int()> zoom, std::function<void()> closed, QWidget* owner);
    ~ControlsChooser();

    void open();
    ControlsDialog* dialog() const { return dialog_.get(); }

private:
    MappedControls& controls_;
    PadInput& pads_;
    SettingsStore& store_;
    std::function<int()> zoom_;
    std::function<void()> closed_;
    QWidget* owner_;
    std::unique_ptr<ControlsDialog> dialog_;
};

} // namespace chompalot
