#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "frontend_world.h"
#include "qt/zoomed.h"

namespace chompalot::test {
namespace {

using namespace chompalot::testing;

struct FrontendTest : ::testing::Test, FrontendWorld {
    // The message box over the window once it is up, after at most half a
    // second of events; null if none came.
    static QMessageBox* shownBox(const QWidget& window)
    {
        QMessageBox* box = nullptr;
        for (int i = 0; i < 50 && !(box && box->isVisible()); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const auto boxes = window.findChildren<QMessageBox*>();
            box = boxes.isEmpty() ? nullptr : boxes.front();
        }
        return box;
    }
};

// The launcher is on the screen alone. The device window is where the logic
// has it, off the screen, but not mapped, even once the launcher has been
// drawn: a window manager would pull a mapped one partly back on.
TEST_F(FrontendTest, StartsWithTheLauncherWaitingForAPickAndTheDeviceUnmappedOffTheScreen)
{
    frontend.start();
    EXPECT_TRUE(frontend.launcher()->isVisible());
    EXPECT_FALSE(frontend.device().isVisible());
    EXPECT_EQ(frontend.launcher()->soundList().currentIndex(), -1);
    EXPECT_FALSE(frontend.launcher()->playButton().isEnabled());
    EXPECT_EQ(frontend.clockDriver().armedFor(), std::nullopt);

    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(frontend.device().isVisible());
    EXPECT_EQ(frontend.device().pos(), QPoint(-400, 0));
    EXPECT_TRUE(frontend.launcher()->isVisible());
    EXPECT_FALSE(frontend.about().isVisible());
}

TEST_F(FrontendTest, PlayBringsTheDeviceOnTheScreenAndArmsTheStartUpTimer)
{
    store.values["SoundMode"] = "2";
    frontend.start();
    EXPECT_EQ(frontend.launcher()->soundList().currentIndex(), 2);
    ASSERT_TRUE(frontend.launcher()->playButton().isEnabled());
    clock.steady = 1500;
    const QPointer<LauncherDialog> launcher = frontend.launcher();
    launcher->playButton().click();

    // The launcher never comes back: hidden at once, and freed once the event
    // loop is out of its button's handler.
    EXPECT_EQ(frontend.launcher(), nullptr);
    ASSERT_FALSE(launcher.isNull());
    EXPECT_FALSE(launcher->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(launcher.isNull());
    EXPECT_TRUE(frontend.device().isVisible());
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(frontend.device().pos(), QPoint((screenWidth - 311) / 2, 0));
    EXPECT_EQ(store.values["SoundMode"], "2");
    EXPECT_EQ(frontend.clockDriver().armedFor(), 1500 + 30000);
}

TEST_F(FrontendTest, PickingAnEntryEnablesPlay)
{
    frontend.start();
    emit frontend.launcher()->soundList().activated(0);
    EXPECT_TRUE(frontend.launcher()->playButton().isEnabled());
    EXPECT_EQ(frontend.launcher()->soundList().currentIndex(), 0);
}

TEST_F(FrontendTest, AboutShowsOneBoxAndExitEndsTheProgram)
{
    frontend.start();
    frontend.menu().action(MenuItem::PM_1About)->trigger();
    frontend.menu().action(MenuItem::PM_1About)->trigger();
    EXPECT_TRUE(frontend.about().isVisible());
    EXPECT_FALSE(host.ended());
    frontend.menu().action(MenuItem::PM_10Exit)->trigger();
    EXPECT_TRUE(host.ended());
}

// At zoom 2 the logic sees a screen half as wide: PLAY centres the device in
// the device's pixels, and the window stands at twice that place.
TEST_F(FrontendTest, AtZoomTwoPlayCentresTheDeviceOnAScreenHalfAsWide)
{
    store.values["SoundMode"] = "2";
    QtFrontend zoomed{session, pictures, store, 2};
    host.attach(zoomed);
    zoomed.start();
    EXPECT_EQ(zoomed.launcher()->size(), QSize(510, 674));
    zoomed.launcher()->playButton().click();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const int left = (screenWidth / 2 - 311) / 2;
    EXPECT_EQ(program.form1.Left, left);
    EXPECT_EQ(zoomed.device().pos(), QPoint(left * 2, 0));
    EXPECT_EQ(zoomed.device().size(), QSize(622, 1156));
    EXPECT_EQ(store.values.count("Zoom"), 0u);
    host.attach(frontend);
}

// On the tests' screen of 1920 × 1200, a zoom chosen in the menu takes effect
// at once, the game going on, and is kept. The device keeps its top edge and
// its horizontal centre on the screen: at 1× it is at 804, its centre at
// 959.5, so at 2× its left is 648.5, 324 device pixels, 648 on the screen;
// the logic learns the screen of 960 device pixels and that place, both
// recorded. The menu and the About box take the zoom when they next open.
TEST_F(FrontendTest, AZoomChosenDuringAGameKeepsTheDevicesTopAndCentreAndIsKept)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1200));
    store.values["SoundMode"] = "2";
    session.record({});
    frontend.start();
    frontend.launcher()->playButton().click();
    frontend.about().showInFront();
    frontend.about().close();
    TForm1& form1 = program.form1;
    form1.Puls_GameAMouseDown(MouseButton::Left);
    form1.Puls_GameAMouseDown(MouseButton::Left);
    frontend.refresh();
    ASSERT_TRUE(form1.g.InGioco);
    ASSERT_EQ(QPoint(form1.Left, form1.Top), QPoint(804, 0));
    const auto armed = frontend.clockDriver().armedFor();

    frontend.menu().zoomMenu().actions()[1]->trigger();
    EXPECT_EQ(frontend.zoom(), 2);
    EXPECT_EQ(frontend.device().size(), QSize(622, 1156));
    EXPECT_EQ(frontend.device().pos(), QPoint(648, 0));
    EXPECT_EQ(QPoint(form1.Left, form1.Top), QPoint(324, 0));
    EXPECT_TRUE(form1.g.InGioco);
    EXPECT_EQ(frontend.clockDriver().armedFor(), armed);
    EXPECT_EQ(store.values["Zoom"], "2");
    EXPECT_TRUE(frontend.menu().zoomMenu().actions()[1]->isChecked());
    EXPECT_EQ(frontend.about().size(), QSize(550, 448));
    const std::string recording = session.recording();
    EXPECT_NE(recording.find(" screen 960\nat "), std::string::npos) << recording;
    EXPECT_NE(recording.find(" place 324 0\n"), std::string::npos) << recording;
}

// An About box that is up when the zoom changes takes it at once, where it
// stood.
TEST_F(FrontendTest, AnAboutBoxUpDuringAZoomChangeTakesTheZoomWhereItStands)
{
    store.values["SoundMode"] = "2";
    frontend.start();
    frontend.launcher()->playButton().click();
    frontend.about().showInFront();
    frontend.about().move(40, 30);
    const QPoint at = frontend.about().frameGeometry().topLeft();
    frontend.menu().zoomMenu().actions()[1]->trigger();
    EXPECT_TRUE(frontend.about().isVisible());
    EXPECT_EQ(frontend.about().zoom(), 2);
    EXPECT_EQ(frontend.about().size(), QSize(550, 448));
    EXPECT_EQ(frontend.about().frameGeometry().topLeft(), at);
}

// A device partly off the screen (where a window manager put it, at 1700,
// −300) comes wholly onto the screen at the new zoom: its centre would put it
// at 1544.5, past the 1920 − 622 = 1298 that keeps it on, and its top comes
// down to 0.
TEST_F(FrontendTest, AZoomChangeBringsTheDeviceWhollyOntoTheScreen)
{
    store.values["SoundMode"] = "2";
    frontend.start();
    frontend.launcher()->playButton().click();
    frontend.input(session::PlaceEvent{1700, -300});
    frontend.menu().zoomMenu().actions()[1]->trigger();
    EXPECT_EQ(frontend.device().pos(), QPoint(1298, 0));
    EXPECT_EQ(QPoint(program.form1.Left, program.form1.Top), QPoint(649, 0));
}

// 3× and 4× need 1734 and 2312 rows: on 1200 only 1× and 2× are offered.
TEST_F(FrontendTest, TheZoomMenuOffersOnlyTheZoomsThatFitTheScreen)
{
    store.values["SoundMode"] = "2";
    frontend.start();
    frontend.launcher()->playButton().click();
    frontend.menu().popup(QPoint(0, 0));
    const QList<QAction*> zooms = frontend.menu().zoomMenu().actions();
    ASSERT_EQ(zooms.size(), 4);
    EXPECT_TRUE(zooms[0]->isEnabled());
    EXPECT_TRUE(zooms[1]->isEnabled());
    EXPECT_FALSE(zooms[2]->isEnabled());
    EXPECT_FALSE(zooms[3]->isEnabled());
    frontend.menu().hide();
}

// At zoom 2 an error box is the 1× box twice as large: its icon 64 pixels
// square (the style's 32, each pixel doubled) and its one line of text still
// one line, below the screen's width.
TEST_F(FrontendTest, AZoomedErrorBoxKeepsItsOneLineAndDoublesItsIcon)
{
    QtFrontend zoomed{session, pictures, store, 2};
    host.attach(zoomed);
    zoomed.start();
    host.messageBox(BoxIcon::Error, "Error", "Sound folder unproperly installed. Read instructions then reinstall.");
    QMessageBox* box = shownBox(zoomed.device());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->iconPixmap().size(), QSize(64, 64));
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << label->width() << " pixels wide";
    box->close();
    QCoreApplication::processEvents();
    host.attach(frontend);
}

// An error box that is up when the zoom changes takes the zoom where it
// stands: its font, its icon and its OK button's icon (where the desktop puts
// icons on buttons) twice the 1× ones, each pixel of the icons a 2 × 2 square.
TEST_F(FrontendTest, AnErrorBoxUpDuringAZoomChangeTakesTheZoom)
{
    store.values["SoundMode"] = "2";
    frontend.start();
    frontend.launcher()->playButton().click();
    host.messageBox(BoxIcon::Error, "Error", "Sound folder unproperly installed. Read instructions then reinstall.");
    QMessageBox* box = shownBox(frontend.device());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QImage icon1 = box->iconPixmap().toImage();
    ASSERT_EQ(icon1.size(), QSize(32, 32));
    const QFont font1 = box->font();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    const QSize okIcon1 = ok->iconSize();
    const QImage okPicture1 = ok->icon().pixmap(okIcon1).toImage();
    const QPoint at = box->pos();

    frontend.menu().zoomMenu().actions()[1]->trigger();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->pos(), at);
    const auto converted = [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    EXPECT_EQ(converted(box->iconPixmap().toImage()), converted(scaledSharp(icon1, 2)));
    if (font1.pixelSize() > 0) {
        EXPECT_EQ(box->font().pixelSize(), font1.pixelSize() * 2);
    } else {
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), font1.pointSizeF() * 2);
    }
    EXPECT_EQ(ok->iconSize(), okIcon1 * 2);
    if (!ok->icon().isNull()) {
        EXPECT_EQ(converted(ok->icon().pixmap(ok->iconSize()).toImage()), converted(scaledSharp(okPicture1, 2)));
    }
    box->close();
    QCoreApplication::processEvents();
}

// A manager that offers a close button on the launcher anyway: its close ends
// the program as Exit does.
TEST_F(FrontendTest, ClosingTheLauncherThroughTheWindowManagerEndsTheProgramAsExitDoes)
{
    frontend.start();
    ASSERT_TRUE(frontend.launcher()->isVisible());
    EXPECT_FALSE(frontend.launcher()->close());
    EXPECT_TRUE(host.ended());
    EXPECT_FALSE(frontend.device().isVisible());
}

TEST_F(FrontendTest, TheClockWakesAtEachDeadlineAndRunsTheTicksDueThen)
{
    frontend.start();
    TimerSet& timers = program.form1.timers;
    timers.setInterval(TimerId::TimerAvvioGioco, 5);
    timers.setEnabled(TimerId::TimerAvvioGioco, true);
    frontend.refresh();
    EXPECT_EQ(frontend.clockDriver().armedFor(), 5);

    clock.steady = 5;
    const int phaseBefore = program.form1.g.FaseAvvio;
    QElapsedTimer waited;
    waited.start();
    while (program.form1.g.FaseAvvio == phaseBefore && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(program.form1.g.FaseAvvio, phaseBefore + 1);
    EXPECT_EQ(frontend.clockDriver().armedFor(), 10);

    timers.setEnabled(TimerId::TimerAvvioGioco, false);
    frontend.refresh();
    EXPECT_EQ(frontend.clockDriver().armedFor(), std::nullopt);
}

// On the steady clock the deadline goes to the kernel: the driver wakes once
// the deadline has come, never before, runs every tick due by then, each at
// its own deadline (more than one when this machine kept the test waiting),
// and wakes next at the deadline after them.
TEST(ClockDriver, OnTheSteadyClockWakesAtTheDeadlineItself)
{
    session::SystemClock clock;
    QtHost host;
    TestEngine engine;
    MemoryStore store;
    session::LiveSession session{clock, host, engine, store, host.screenWidth(), [](std::string&) {}};
    Program& program = session.program();
    session.start();
    std::vector<int64_t> ranAt;
    ClockDriver driver(session, WakeTimer::Kernel, [&] { ranAt.push_back(clock.steadyMs() - session.steadyMsAt(0)); });
#ifdef __linux__
    EXPECT_TRUE(driver.wakesOnKernelDeadline());
#endif
    // The timer starts its period at the moment of the last handler, program
    // start; its first deadline is 5 ms from the present, however long this
    // test took to get here.
    TimerSet& timers = program.form1.timers;
    const int64_t interval = clock.steadyMs() - session.steadyMsAt(0) + 5;
    timers.setInterval(TimerId::TimerAvvioGioco, static_cast<int32_t>(interval));
    timers.setEnabled(TimerId::TimerAvvioGioco, true);
    const int64_t due = timers.nextDue()->at;
    driver.arm();
    EXPECT_EQ(driver.armedFor(), due);

    const int phaseBefore = program.form1.g.FaseAvvio;
    QElapsedTimer waited;
    waited.start();
    while (program.form1.g.FaseAvvio == phaseBefore && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GT(program.form1.g.FaseAvvio, phaseBefore);
    ASSERT_FALSE(ranAt.empty());
    EXPECT_GE(ranAt.front(), due);
    driver.arm();
    ASSERT_TRUE(driver.armedFor().has_value());
    EXPECT_EQ(driver.armedFor(), session.nextDue());
    EXPECT_GT(*driver.armedFor(), due);

    for (int i = 0; i < kTimerCount; ++i)
        timers.setEnabled(static_cast<TimerId>(i), false);
    driver.arm();
    EXPECT_EQ(driver.armedFor(), std::nullopt);
}

// On any other clock a Qt timer waits the milliseconds left; a wake-up that
// finds the deadline not yet come (here the machine's clock stands still)
// runs nothing and arms the same deadline again, until it comes.
TEST(ClockDriver, OnAnotherClockAnEarlyWakeUpArmsAgain)
{
    ManualMachineClock clock;
    QtHost host;
    TestEngine engine;
    MemoryStore store;
    session::LiveSession session{clock, host, engine, store, host.screenWidth(), [](std::string&) {}};
    Program& program = session.program();
    session.start();
    int wakeUps = 0;
    ClockDriver* driving = nullptr;
    ClockDriver driver(session, WakeTimer::Qt, [&] {
        ++wakeUps;
        driving->arm();
    });
    driving = &driver;
    EXPECT_FALSE(driver.wakesOnKernelDeadline());
    TimerSet& timers = program.form1.timers;
    timers.setInterval(TimerId::TimerAvvioGioco, 5);
    timers.setEnabled(TimerId::TimerAvvioGioco, true);
    driver.arm();
    ASSERT_EQ(driver.armedFor(), 5);

    const int phaseBefore = program.form1.g.FaseAvvio;
    QElapsedTimer waited;
    waited.start();
    while (wakeUps < 3 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(wakeUps, 3);
    EXPECT_EQ(program.form1.g.FaseAvvio, phaseBefore);
    EXPECT_EQ(driver.armedFor(), 5);

    clock.steady = 5;
    waited.restart();
    while (program.form1.g.FaseAvvio == phaseBefore && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(program.form1.g.FaseAvvio, phaseBefore + 1);
    EXPECT_EQ(driver.armedFor(), 10);
}

// The live program's time comes from the machine's clocks as the session
// reads them: universal time and the zone's offset, as Qt reads them too.
TEST(SystemClock, ReadsTheMachinesTimeAndZone)
{
    const session::SystemClock clock;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const int64_t utc = clock.utcMs();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);

    const int32_t offset = clock.localOffsetMinutes();
    EXPECT_EQ(offset * 60, QDateTime::currentDateTime().offsetFromUtc());

    const int64_t steady = clock.steadyMs();
    EXPECT_LE(steady, clock.steadyMs());
}

TEST(QtHost, ReadsTheScreen)
{
    QtHost host;
    EXPECT_EQ(host.screenWidth(), QGuiApplication::primaryScreen()->geometry().width());
}

} // namespace
} // namespace chompalot::test
