/*
 * Lets the user give each action a key and a pad button. ControlsDialog edits its own copy of the
 * map: choosing an action starts listening with the keyboard grabbed, and the next usable key or
 * pad button is assigned and reported through a callback. ControlsChooser opens the dialog from a
 * menu item, passes changes to the controls and the store, and sends pad buttons to the dialog
 * while it is open. Hiding the dialog ends any listening, and a hide made by the program also runs
 * the closed callback.
 */
#include "qt/controls_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qt/key_map.h"
#include "qt/mapped_controls.h"
#include "qt/pad_input.h"
#include "qt/popup_menu.h"
#include "qt/zoomed.h"

namespace chompalot {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString shownName(PlayerAction action)
{
    switch (action) {
    case PlayerAction::GameA: return QStringLiteral("Game A");
    case PlayerAction::GameB: return QStringLiteral("Game B");
    default: return text(actionName(action));
    }
}

const QString kNone = QStringLiteral("\u2014");
const QString kListening = QStringLiteral("press\u2026");

} // namespace

ControlsDialog::ControlsDialog(ControlMap map, std::function<void(const ControlMap&)> changed, std::function<void()> closed,
                               int zoom, QWidget* owner)
    : QDialog(owner), map_(map), changed_(std::move(changed)), closed_(std::move(closed)), zoom_(zoom)
{
    setObjectName(QStringLiteral("Controls"));
    setWindowTitle(QStringLiteral("Controls"));
    setFont(zoomedFont(font(), zoom));

    actions_ = new QTreeWidget(this);
    actions_->setObjectName(QStringLiteral("Actions"));
    actions_->setColumnCount(3);
    actions_->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Key"), QStringLiteral("Pad button")});
    actions_->setRootIsDecorated(false);
    actions_->setUniformRowHeights(true);
    actions_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows follow kPlayerActions, and listen() finds a row by the action's number, so the enum
    // values must equal the positions in that array.
    for (PlayerAction action : kPlayerActions) {
        auto* item = new QTreeWidgetItem(actions_, {shownName(action)});
        item->setData(0, Qt::UserRole, static_cast<int>(action));
    }
    actions_->setCurrentItem(actions_->topLevelItem(0));
    const auto listenTo = [this](QTreeWidgetItem* item) {
        if (item)
            listen(static_cast<PlayerAction>(item->data(0, Qt::UserRole).toInt()));
    };
    connect(actions_, &QTreeWidget::itemClicked, this, listenTo);
    // The tree sees key presses before the dialog does, so Return on a row has to be caught on its
    // way to the tree.
    actions_->installEventFilter(this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setText(QStringLiteral("Return or a click on an action, then the key or pad button for it; Esc cancels."));

    defaults_ = new QPushButton(QStringLiteral("Defaults"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press one
    // instead of choosing an action.
    defaults_->setAutoDefault(false);
    connect(defaults_, &QPushButton::clicked, this, [this] {
        // Ends listening first, so the keyboard is released and no row still shows the prompt when
        // the defaults appear.
        stopListening();
        apply(ControlMap::defaults(), QStringLiteral("Every action has its default key and pad button."));
    });
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setAutoDefault(false);
    // accept() hides the dialog, so this button ends in hideEvent as other ways of closing do.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9 * zoom, 9 * zoom, 9 * zoom, 9 * zoom);
    layout->setSpacing(6 * zoom);
    buttons->setSpacing(6 * zoom);
    layout->addWidget(actions_);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    refresh();
    for (int column = 0; column < 3; ++column)
        actions_->resizeColumnToContents(column);
    // Room for the longest names ("RightShoulder", "NumPadSubtract") and the
    // six rows without a scroll bar, at any zoom.
    const QFontMetrics metrics(actions_->font());
    // One text height is added to the widest name as a margin.
    const int column = metrics.horizontalAdvance(QStringLiteral("NumPadSubtract")) + metrics.height();
    for (int c = 0; c < 3; ++c)
        actions_->setColumnWidth(c, column);
    // Two rows more than there are actions leave room for the header: with six actions and a text
    // height of 15 at zoom 1, that is 8 × 19 = 152 pixels.
    actions_->setMinimumSize(3 * column + 4 * zoom, (kPlayerActionCount + 2) * (metrics.height() + 4 * zoom));
    status_->setMinimumWidth(3 * column);
}

ControlsDialog::~ControlsDialog() = default;

void ControlsDialog::refresh()
{
    for (int row = 0; row < kPlayerActionCount; ++row) {
        QTreeWidgetItem* item = actions_->topLevelItem(row);
        const PlayerAction action = kPlayerActions[static_cast<std::size_t>(row)];
        const ControlMap::Binding& b = map_.binding(action);
        // Both columns show the prompt, since either a key or a pad button will be taken. An empty
        // listening_ equals no action.
        const bool here = listening_ == action;
        item->setText(1, here ? kListening : b.key ? text(keyName(*b.key)) : kNone);
        item->setText(2, here ? kListening : b.button ? text(padButtonName(*b.button)) : kNone);
    }
}

// The callback comes last, when the dialog's own map and table already show the new state.
void ControlsDialog::apply(const ControlMap& map, const QString& status)
{
    map_ = map;
    status_->setText(status);
    refresh();
    changed_(map_);
}

QString ControlsDialog::status() const { return status_->text(); }

// May be called while already listening, as when another row is clicked; the new action then
// replaces the old one.
void ControlsDialog::listen(PlayerAction action)
{
    listening_ = action;
    actions_->setCurrentItem(actions_->topLevelItem(static_cast<int>(action)));
    status_->setText(QStringLiteral("The key or pad button for %1? Esc cancels.").arg(shownName(action)));
    refresh();
    // Every key comes here while listening, Return and the arrows included.
    grabKeyboard();
}

void ControlsDialog::stopListening()
{
    // hideEvent calls this whether or not an action was waiting, so the keyboard is released only
    // when listen() had grabbed it.
    if (!listening_)
        return;
    listening_.reset();
    releaseKeyboard();
    refresh();
}

void ControlsDialog::padButton(PadButton button)
{
    // Pad buttons can arrive at any moment the dialog is open; without a waiting action they do
    // nothing.
    if (!listening_)
        return;
    // Copied out first, because stopListening() empties listening_.
    const PlayerAction action = *listening_;
    stopListening();
    ControlMap map = map_;
    // A button serves one action, so assigning it may take it from another, which is returned for
    // the message.
    const std::optional<PlayerAction> from = map.assignButton(action, button);
    QString status = QStringLiteral("%1 is now %2.").arg(text(padButtonName(button)), shownName(action));
    if (from)
        status += QStringLiteral(" It moved from %1, which has no pad button now.").arg(shownName(*from));
    apply(map, status);
}

bool ControlsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Return or keypad Enter on an action, as a click on it.
    if (watched == actions_ && event->type() == QEvent::KeyPress && !listening_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && actions_->currentItem()) {
            listen(static_cast<PlayerAction>(actions_->currentItem()->data(0, Qt::UserRole).toInt()));
            // Consumed, so the press that starts listening is not handled a second time by the
            // tree or the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ControlsDialog::keyPressEvent(QKeyEvent* event)
{
    if (!listening_) {
        // Outside listening, QDialog's usual keys apply, among them Esc to close.
        QDialog::keyPressEvent(event);
        return;
    }
    // The press that started listening may repeat.
    if (event->isAutoRepeat())
        return;
    // Handled before the key is looked up, so Esc cancels the choice and leaves the dialog open.
    if (event->key() == Qt::Key_Escape) {
        stopListening();
        status_->setText(QStringLiteral("Nothing changed."));
        return;
    }
    const uint16_t code = virtualKeyCode(event->key(), event->modifiers());
    // A refused key returns with listening_ still set and the keyboard still grabbed, so the next
    // press is another try.
    if (!isMappableKey(code)) {
        const std::string_view name = keyName(code);
        status_->setText(name.empty() ? QStringLiteral("That key cannot be used; another?")
                                      : QStringLiteral("%1 stays the menu's key; another?").arg(text(name)));
        return;
    }
    const PlayerAction action = *listening_;
    stopListening();
    // The change is made on a copy; apply() then replaces map_ and reports it in one place.
    ControlMap map = map_;
    const std::optional<PlayerAction> from = map.assignKey(action, code);
    QString status = QStringLiteral("%1 is now %2.").arg(text(keyName(code)), shownName(action));
    if (from)
        status += QStringLiteral(" It moved from %1, which has no key now.").arg(shownName(*from));
    apply(map, status);
}

void ControlsDialog::hideEvent(QHideEvent* event)
{
    // A hidden dialog must not go on holding the keyboard, so this runs for the window system's
    // hides as well.
    stopListening();
    QDialog::hideEvent(event);
    // A hide of the window system's own (the device minimised with its
    // dialog) is no close: the keyboard stays where the manager put it.
    if (closed_ && !event->spontaneous())
        closed_();
}

// The menu, controls, pads and store belong to the caller; the last three are kept as references
// and must outlive the chooser.
ControlsChooser::ControlsChooser(PopupMenu& menu, MappedControls& controls, PadInput& pads, SettingsStore& store,
                                 std::function<int()> zoom, std::function<void()> closed, QWidget* owner)
    : controls_(controls), pads_(pads), store_(store), zoom_(std::move(zoom)), closed_(std::move(closed)),
      owner_(owner)
{
    QAction* item = menu.addAction(QStringLiteral("Controls\u2026"));
    item->setObjectName(QStringLiteral("Controls"));
    QObject::connect(item, &QAction::triggered, [this] { open(); });
}

ControlsChooser::~ControlsChooser()
{
    // Cleared first, so that nothing done while the dialog goes can call back to the owner.
    closed_ = nullptr;
    dialog_.reset();
    // The listener captures this chooser, so it must not stay registered after it.
    pads_.setListener(nullptr);
}

void ControlsChooser::open()
{
    const int zoom = zoom_();
    // A visible dialog is kept even when the zoom differs; a hidden one is rebuilt. One hidden at
    // zoom 1 is replaced when opened at 2, and reused when opened at 1.
    if (!dialog_ || (dialog_->zoom() != zoom && !dialog_->isVisible())) {
        dialog_ = std::make_unique<ControlsDialog>(
            controls_.map(),
            [this](const ControlMap& map) {
                // Reached from apply() on each change, so closing the dialog has nothing left to
                // save.
                controls_.setMap(map);
                storeControls(store_, map);
            },
            [this] {
                pads_.setListener(nullptr);
                if (closed_)
                    closed_();
            },
            zoom, owner_);
    }
    // Set on each opening because closing removes it. It looks up dialog_ when a button arrives,
    // so it also reaches a rebuilt dialog.
    pads_.setListener([this](PadButton button) { dialog_->padButton(button); });
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

} // namespace chompalot
