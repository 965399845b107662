#include <QAction>
#include <QApplication>
#include <QFont>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/qt/device_window.h"
#include "shell/qt/popup_menu.h"
#include "test_pictures.h"
#include "testing/world.h"

namespace chompalot::test {
namespace {

using namespace chompalot::testing;

struct PopupMenuTest : ::testing::Test {
    World world;
    PopupMenu menu{[this](MenuItem item) { world.program.splash.menuCommand(item); }};
};

TEST_F(PopupMenuTest, ListsTheItemsInOrderWithSeparatorsShortcutsAndGreyedItems)
{
    struct Row {
        const char* caption; // nullptr for a separator
        const char* shortcut;
        bool enabled;
    };
    const Row rows[] = {
        {"About...", "F1", true},
        {nullptr, "", false},
        {"View 'Readme.txt'", "F2", true},
        {"View 'Whatsnew.txt'", "F3", false},
        {nullptr, "", false},
        {"Open 'Manual.exe'", "F4", false},
        {nullptr, "", false},
        {"Reset Hiscores", "", true},
        {nullptr, "", false},
        {"E&xit", "Esc", true},
    };
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(action->isSeparator(), rows[i].caption == nullptr);
        if (!rows[i].caption)
            continue;
        // Qt shows what follows a tab in the shortcut column.
        EXPECT_EQ(action->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(rows[i].caption));
        EXPECT_EQ(action->text().section(QLatin1Char('\t'), 1), QString::fromLatin1(rows[i].shortcut));
        EXPECT_EQ(action->isEnabled(), rows[i].enabled);
    }
    EXPECT_EQ(menu.defaultAction(), menu.action(MenuItem::PM_1About));
}

TEST_F(PopupMenuTest, ResetHiscoresActsDuringAGame)
{
    TForm1& form1 = world.program.form1;
    form1.g.RecordA = 340;
    form1.g.RecordB = 1200;
    form1.Puls_GameAMouseDown(MouseButton::Left);
    form1.Puls_GameAMouseDown(MouseButton::Left);
    ASSERT_TRUE(form1.g.InGioco);
    menu.action(MenuItem::PM_8Hiscore)->trigger();
    EXPECT_EQ(form1.g.RecordA, 0);
    EXPECT_EQ(form1.g.RecordB, 0);
    EXPECT_EQ(world.store.values["HiScoreA"], "0");
    EXPECT_EQ(world.store.values["HiScoreB"], "0");
    EXPECT_EQ(world.host.calls.back(), "beep");
    EXPECT_TRUE(form1.g.InGioco);
}

TEST_F(PopupMenuTest, ShortcutsActWhileTheDeviceWindowHasTheKeyboard)
{
    const PictureSet pictures = patternedPictures();
    DeviceWindow window(world.program.form1, pictures, [](const replay::Action&) {});
    menu.installShortcuts(window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    world.host.calls.clear();

    struct Case {
        Qt::Key key;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Qt::Key_F1, {"about"}}, {Qt::Key_F2, {"open readme.txt"}}, {Qt::Key_F3, {}},
        {Qt::Key_F4, {}},        {Qt::Key_Escape, {"end", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        world.host.calls.clear();
        QTest::keyClick(&window, c.key);
        EXPECT_EQ(world.host.calls, c.calls);
    }
}

TEST_F(PopupMenuTest, WhileTheMenuIsOpenEscClosesItAndNothingElse)
{
    const PictureSet pictures = patternedPictures();
    DeviceWindow window(world.program.form1, pictures, [](const replay::Action&) {});
    menu.installShortcuts(window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    menu.popup(window.mapToGlobal(QPoint(40, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    world.host.calls.clear();

    QTest::keyClick(&menu, Qt::Key_F1);
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(world.host.calls.empty());
}

} // namespace
} // namespace chompalot::test
