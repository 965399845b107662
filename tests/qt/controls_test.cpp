#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "frontend_world.h"

namespace chompalot::test {
namespace {

using namespace chompalot::testing;

// The frontend's world, recorded once started.
struct ControlsTest : ::testing::Test, FrontendWorld {
    ~ControlsTest() override { host.attach(frontend); }

    // The recording's events, without its start lines.
    std::vector<std::string> events() const
    {
        std::vector<std::string> lines;
        const std::string text = session.recording();
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            if (line.rfind("at ", 0) == 0)
                lines.push_back(line.substr(line.find(' ', 3) + 1));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    void settle(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void start()
    {
        frontend.start();
        session.record({});
    }
    void key(QWidget& window, QEvent::Type type, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }
};

TEST_F(ControlsTest, DownThenReturnOnTheLauncherPicksTheFirstSoundAndPressesPlay)
{
    start();
    const QPointer<LauncherDialog> launcher = frontend.launcher();
    // Nothing chosen: Up and Return do nothing, Down takes the first entry.
    QTest::keyClick(launcher, Qt::Key_Up);
    QTest::keyClick(launcher, Qt::Key_Return);
    EXPECT_TRUE(events().empty());
    QTest::keyClick(launcher, Qt::Key_Down);
    QTest::keyClick(launcher, Qt::Key_Down);
    QTest::keyClick(launcher, Qt::Key_Down);
    QTest::keyClick(launcher, Qt::Key_Down);
    QTest::keyClick(launcher, Qt::Key_Up);
    EXPECT_EQ(launcher->soundList().currentIndex(), 1);
    // Alt+P and Tab are no PLAY.
    QTest::keyClick(launcher, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(launcher, Qt::Key_Tab);
    QTest::keyClick(launcher, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(launcher->playButton().isDown());
    settle(300);
    // Gone with what it held, from the handler of the button its key pressed.
    EXPECT_TRUE(launcher.isNull());
    EXPECT_EQ(frontend.launcher(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"pick 0", "pick 1", "pick 2", "pick 1", "play"}));
    EXPECT_EQ(store.values["SoundMode"], "1");
}

TEST_F(ControlsTest, SpaceOnTheLauncherPressesPlayAndEscEndsTheProgramAsExitDoes)
{
    store.values["SoundMode"] = "2";
    start();
    QTest::keyClick(frontend.launcher(), Qt::Key_Space);
    settle(300);
    EXPECT_TRUE(frontend.device().isVisible());
    EXPECT_EQ(events(), std::vector<std::string>{"play"});
}

TEST_F(ControlsTest, EscOnTheLauncherEndsTheProgramAsExitDoes)
{
    start();
    QTest::keyClick(frontend.launcher(), Qt::Key_Escape);
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(events(), std::vector<std::string>{"menu PM_10Exit"});
}

// The stored choice is read at the start: Space fires, Ctrl has no role, and
// G is a click at Game A's centre between its own key's down and up.
TEST_F(ControlsTest, TheStoredControlsStandInFrontOfTheDevicesLogic)
{
    store.values["SoundMode"] = "2";
    store.values["Controls"] = "Fire=Space,South; GameA=G,Start";
    QtFrontend chosen{session, pictures, store, 1};
    host.attach(chosen);
    chosen.start();
    session.record({});
    chosen.launcher()->playButton().click();
    DeviceWindow& device = chosen.device();
    key(device, QEvent::KeyPress, Qt::Key_G);
    key(device, QEvent::KeyPress, Qt::Key_G, true);
    key(device, QEvent::KeyRelease, Qt::Key_G);
    key(device, QEvent::KeyPress, Qt::Key_Space);
    key(device, QEvent::KeyRelease, Qt::Key_Space);
    key(device, QEvent::KeyPress, Qt::Key_Control);
    key(device, QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(events(), (std::vector<std::string>{"play", "key down 71", "mouse down Puls_GameA left 16 7",
                                                  "mouse up Puls_GameA left 16 7", "key up 71", "key down 17",
                                                  "key up 17", "key down 0", "key up 0"}));
    EXPECT_EQ(program.form1.g.Modo, 1);
}

QString keyShown(ControlsDialog& dialog, PlayerAction action)
{
    return dialog.actions().topLevelItem(static_cast<int>(action))->text(1);
}
QString buttonShown(ControlsDialog& dialog, PlayerAction action)
{
    return dialog.actions().topLevelItem(static_cast<int>(action))->text(2);
}

// The menu's item after the Zoom submenu opens the dialog; a key taken moves
// from the action that had it, and each change is in force and stored at once.
TEST_F(ControlsTest, TheDialogTakesTheNextKeyOrPadButtonAndMovesItFromTheOtherAction)
{
    store.values["SoundMode"] = "2";
    start();
    frontend.launcher()->playButton().click();
    const QList<QAction*> items = frontend.menu().actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.last()->text(), QStringLiteral("Controls\u2026"));
    EXPECT_EQ(items[items.size() - 2]->menu(), &frontend.menu().zoomMenu());
    items.last()->trigger();
    ControlsDialog* dialog = frontend.controlsChooser().dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(keyShown(*dialog, PlayerAction::Fire), "Ctrl");
    EXPECT_EQ(buttonShown(*dialog, PlayerAction::Time), "North");

    // Return on an action listens; the next key is taken, A from Game A.
    dialog->actions().setFocus();
    dialog->actions().setCurrentItem(dialog->actions().topLevelItem(2));
    QTest::keyClick(&dialog->actions(), Qt::Key_Return);
    ASSERT_EQ(dialog->listening(), PlayerAction::Fire);
    QTest::keyClick(dialog, Qt::Key_A);
    EXPECT_EQ(dialog->listening(), std::nullopt);
    EXPECT_EQ(keyShown(*dialog, PlayerAction::Fire), "A");
    EXPECT_EQ(keyShown(*dialog, PlayerAction::GameA), QStringLiteral("\u2014"));
    EXPECT_TRUE(dialog->status().contains(QStringLiteral("moved from Game A"))) << dialog->status().toStdString();
    EXPECT_EQ(store.values["Controls"],
              "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=A,South; GameA=none,Start; GameB=B,Back; Time=T,North");

    // The menu's keys are refused and listening goes on; Esc cancels.
    dialog->listen(PlayerAction::Left);
    QTest::keyClick(dialog, Qt::Key_F1);
    EXPECT_EQ(dialog->listening(), PlayerAction::Left);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog->listening(), std::nullopt);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(keyShown(*dialog, PlayerAction::Left), "Left");

    // A pad button while listening, South from Fire.
    dialog->listen(PlayerAction::Time);
    dialog->padButton(PadButton::South);
    EXPECT_EQ(buttonShown(*dialog, PlayerAction::Time), "South");
    EXPECT_EQ(buttonShown(*dialog, PlayerAction::Fire), QStringLiteral("\u2014"));

    // In force at once: A fires.
    dialog->close();
    key(frontend.device(), QEvent::KeyPress, Qt::Key_A);
    key(frontend.device(), QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(events(), (std::vector<std::string>{"play", "key down 17", "key up 17"}));

    frontend.menu().actions().last()->trigger();
    frontend.controlsChooser().dialog()->defaultsButton().click();
    EXPECT_EQ(store.values["Controls"],
              "Left=Left,DPadLeft; Right=Right,DPadRight; Fire=Ctrl,South; GameA=A,Start; GameB=B,Back; Time=T,North");
    EXPECT_EQ(frontend.device().controls().map(), ControlMap::defaults());
    frontend.controlsChooser().dialog()->closeButton().click();
    EXPECT_FALSE(frontend.controlsChooser().dialog()->isVisible());
}

// A window that loses the keyboard never sees the releases: what was held is
// released then, so nothing stays pressed.
TEST_F(ControlsTest, TheDeviceLosingTheKeyboardReleasesWhatItsKeysHeld)
{
    store.values["SoundMode"] = "2";
    start();
    frontend.launcher()->playButton().click();
    DeviceWindow& device = frontend.device();
    key(device, QEvent::KeyPress, Qt::Key_Control);
    key(device, QEvent::KeyPress, Qt::Key_T);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&device, &deactivate);
    key(device, QEvent::KeyRelease, Qt::Key_T);
    EXPECT_EQ(events(), (std::vector<std::string>{"play", "key down 17", "key down 84", "mouse down Puls_Time left 16 7",
                                                  "key up 17", "mouse up Puls_Time left 16 7", "key up 84", "key up 84"}));
    EXPECT_TRUE(program.form1.controls.visible(ControlId::Puls_Fire));
}

TEST(ControlsDialog, AtZoomTwoItsTextAndRoomAreTwiceAsLarge)
{
    ControlsDialog once(ControlMap::defaults(), [](const ControlMap&) {}, {}, 1);
    ControlsDialog twice(ControlMap::defaults(), [](const ControlMap&) {}, {}, 2);
    const QFontInfo small(once.actions().font()), large(twice.actions().font());
    EXPECT_NEAR(large.pixelSize(), 2 * small.pixelSize(), 1);
    const QSize a = once.sizeHint(), b = twice.sizeHint();
    EXPECT_GE(b.width(), a.width() * 17 / 10) << a.width() << " and " << b.width();
    // The style's frames and paddings are the same at both.
    EXPECT_GE(b.height(), a.height() * 3 / 2) << a.height() << " and " << b.height();
}

} // namespace
} // namespace chompalot::test
