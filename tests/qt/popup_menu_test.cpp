#include <QAction>
#include <QApplication>
#include <QFont>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "qt/device_widget.h"
#include "qt/popup_menu.h"
#include "test_pictures.h"
#include "testing/world.h"

namespace chompalot::test {
namespace {

using namespace chompalot::testing;

struct PopupMenuTest : ::testing::Test {
    World world;
    std::vector<int> zooms;
    PopupMenu menu{[this](MenuItem item) { world.program.splash.menuCommand(item); },
                   [this](int zoom) { zooms.push_back(zoom); }};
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
        {nullptr, "", false},
        {"Zoom", "", true},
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

// After the table's items: 1× to 4×, the current zoom checked; a choice goes
// to the frontend, never to the logic.
TEST_F(PopupMenuTest, TheZoomSubmenuOffersOneToFourTimesWithTheCurrentOneChecked)
{
    QMenu& zoom = menu.zoomMenu();
    EXPECT_EQ(menu.actions().last(), zoom.menuAction());
    EXPECT_EQ(zoom.title(), QStringLiteral("Zoom"));
    const QList<QAction*> entries = zoom.actions();
    ASSERT_EQ(entries.size(), 4);
    const QString captions[] = {QStringLiteral("1\u00D7"), QStringLiteral("2\u00D7"), QStringLiteral("3\u00D7"),
                                QStringLiteral("4\u00D7")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i]->text(), captions[i]);
        EXPECT_TRUE(entries[i]->isCheckable());
        EXPECT_EQ(entries[i]->isChecked(), i == 0) << i;
    }
    const std::vector<std::string> callsBefore = world.host.calls;
    entries[2]->trigger();
    EXPECT_EQ(zooms, std::vector<int>{3});
    EXPECT_EQ(world.host.calls, callsBefore);

    const int plain = menu.font().pointSizeF() > 0 ? 0 : menu.font().pixelSize();
    const double plainPoints = menu.font().pointSizeF();
    menu.setZoom(3);
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    if (plain > 0)
        EXPECT_EQ(menu.font().pixelSize(), plain * 3);
    else
        EXPECT_DOUBLE_EQ(menu.font().pointSizeF(), plainPoints * 3);
    EXPECT_EQ(zoom.font(), menu.font());
}

// The size of what is drawn in the right quarter of the Zoom entry, where its
// submenu's arrow is: everything there, inside the menu's one-pixel frame (the
// entry reaches into it), not of the entry's background.
QSize submenuArrowSize(PopupMenu& menu)
{
    menu.adjustSize();
    const QImage shown = menu.grab().toImage();
    const QRect entry = menu.actionGeometry(menu.zoomMenu().menuAction());
    const QRect quarter = QRect(entry.right() - entry.width() / 4, entry.top(), entry.width() / 4, entry.height()) &
                          menu.rect().adjusted(1, 1, -1, -1);
    const QRgb background = shown.pixel(quarter.topLeft());
    QRect ink;
    for (int y = quarter.top(); y <= quarter.bottom(); ++y)
        for (int x = quarter.left(); x <= quarter.right(); ++x)
            if (shown.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink.size();
}

// The submenu's arrow grows with the zoom, as the text does, and shrinks back:
// zoom times the 1× arrow, give or take one of its pixels, since the entry's
// height follows the font's and is not exactly zoom times the 1× one.
TEST(ZoomedPopupMenu, DrawsTheSubmenuArrowAtTheZoom)
{
    PopupMenu at1{[](MenuItem) {}, [](int) {}, 1};
    const QSize arrow = submenuArrowSize(at1);
    ASSERT_FALSE(arrow.isEmpty());
    const auto expectAtZoom = [&arrow](PopupMenu& menu, int zoom) {
        const QSize shown = submenuArrowSize(menu);
        EXPECT_LE(std::abs(shown.width() - arrow.width() * zoom), zoom) << "zoom " << zoom;
        EXPECT_LE(std::abs(shown.height() - arrow.height() * zoom), zoom) << "zoom " << zoom;
    };
    PopupMenu menu{[](MenuItem) {}, [](int) {}, 2};
    expectAtZoom(menu, 2);
    menu.setZoom(3);
    expectAtZoom(menu, 3);
    menu.setZoom(1);
    EXPECT_EQ(submenuArrowSize(menu), arrow);
}

// The size of the checked zoom's mark: what is drawn in its entry, inside the
// submenu's one-pixel frame and not of the entry's background, from the left
// up to the first column with nothing drawn (the caption comes after a gap).
QSize zoomMarkSize(PopupMenu& menu, int zoom)
{
    QMenu& submenu = menu.zoomMenu();
    submenu.adjustSize();
    const QImage shown = submenu.grab().toImage();
    const QRect entry = submenu.actionGeometry(submenu.actions()[zoom - 1]) & submenu.rect().adjusted(1, 1, -1, -1);
    const QRgb background = shown.pixel(entry.topLeft());
    QRect ink;
    for (int x = entry.left(); x <= entry.right(); ++x) {
        QRect column;
        for (int y = entry.top(); y <= entry.bottom(); ++y)
            if (shown.pixel(x, y) != background)
                column |= QRect(x, y, 1, 1);
        if (column.isEmpty() && !ink.isEmpty())
            break;
        ink |= column;
    }
    return ink.size();
}

// The desktop's style draws a menu's radio marks itself, sized from the
// entry's height, which does not grow with the zoom as the font does: the
// checked zoom's mark is zoom times the 1× mark all the same, give or take
// one of its pixels.
TEST(ZoomedPopupMenu, DrawsTheCheckedZoomsMarkAtTheZoom)
{
    PopupMenu at1{[](MenuItem) {}, [](int) {}, 1};
    const QSize mark = zoomMarkSize(at1, 1);
    ASSERT_FALSE(mark.isEmpty());
    ASSERT_LT(mark.width(), at1.zoomMenu().actionGeometry(at1.zoomMenu().actions()[0]).width() / 4);
    for (int zoom : {2, 3}) {
        PopupMenu menu{[](MenuItem) {}, [](int) {}, zoom};
        const QSize shown = zoomMarkSize(menu, zoom);
        EXPECT_LE(std::abs(shown.width() - mark.width() * zoom), zoom) << "zoom " << zoom << ": " << shown.width();
        EXPECT_LE(std::abs(shown.height() - mark.height() * zoom), zoom) << "zoom " << zoom << ": " << shown.height();
    }
}

// The menus carry a name for the window manager's lists.
TEST_F(PopupMenuTest, TheMenuAndItsSubmenuAreNamed)
{
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Chompalot (Zorvex) Simulator"));
    EXPECT_EQ(menu.zoomMenu().windowTitle(), QStringLiteral("Zoom"));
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
    DeviceWindow window(world.program.form1, pictures, [](const session::Action&) {});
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
    DeviceWindow window(world.program.form1, pictures, [](const session::Action&) {});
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
