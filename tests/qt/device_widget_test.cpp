#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>

#include "lcd/segments.h"
#include "platform/pictures/embedded.h"
#include "qt/device_widget.h"
#include "qt/zoomed.h"
#include "session/session.h"
#include "test_pictures.h"
#include "testing/compose.h"
#include "testing/world.h"

// Readable failures.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QRegion& region, std::ostream* os)
{
    *os << "QRegion{";
    for (const QRect& r : region) {
        PrintTo(r, os);
        *os << " ";
    }
    *os << "}";
}

namespace chompalot::test {
namespace {

using namespace chompalot::testing;

using C = ControlId;

QRect rectOf(ControlId id)
{
    const Rect& r = controlInfo(id).rect;
    return {r.left, r.top, r.width, r.height};
}

// "" when the two agree pixel for pixel, else the first pixel that differs;
// at zoom z each expected pixel is a z × z square of the shown image.
std::string firstDifference(const QImage& shown, const RgbImage& expected, int zoom = 1)
{
    const QImage image = shown.convertToFormat(QImage::Format_RGB888);
    if (image.width() != expected.width * zoom || image.height() != expected.height * zoom)
        return "size " + std::to_string(image.width()) + "x" + std::to_string(image.height());
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            const Rgb want = expected.at(x / zoom, y / zoom);
            if (qRed(got) == want.r && qGreen(got) == want.g && qBlue(got) == want.b)
                continue;
            if (differing++ == 0)
                first << "(" << x << "," << y << ") shows " << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
                      << " instead of " << int(want.r) << "," << int(want.g) << "," << int(want.b);
        }
    return differing ? first.str() + " and " + std::to_string(differing - 1) + " more" : "";
}

void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What the window system holds of the window: the backing store after the
// repaints that were scheduled, not a fresh rendering.
QImage onScreen(DeviceWindow& window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

struct DeviceWindowFixture {
    explicit DeviceWindowFixture(const PictureSet& pictures, int zoom = 1) : pictures(pictures), zoom(zoom) {}

    World world;
    TForm1& form1 = world.program.form1;
    const PictureSet& pictures;
    const int zoom;
    int handled = 0;
    DeviceWindow window{form1, pictures,
                        [this](const session::Action& action) {
                            runInput(world.program, action);
                            ++handled;
                            window.sync();
                        },
                        zoom};

    void showAndSettle()
    {
        window.show();
        waitUntil([this] { return window.windowHandle() && window.windowHandle()->isExposed(); });
        QCoreApplication::processEvents();
    }

    // A game under way, with a few controls changed by hand on top.
    void bringGameScreen()
    {
        form1.Puls_GameAMouseDown(MouseButton::Left); // the watch takes over
        form1.Puls_GameAMouseUp(MouseButton::Left);
        form1.Puls_GameBMouseDown(MouseButton::Left); // Game B starts; its button stays pressed
        runUntil(form1, world.clock, 3400);
        form1.controls.setPicture(C::Im_NumPos2, std::nullopt);
        form1.controls.setPicture(C::Im_NumPos3, C::Im_Num7);
        form1.show(C::Im_Occhio2);
        form1.hide(C::Puls_Fire);
        window.sync();
    }

    // Against the 1× composition, each of its pixels a zoom × zoom square.
    std::string differenceFromComposition(const QImage& shown)
    {
        return firstDifference(shown, compose(form1.controls.states(), pictures), zoom);
    }
    // Against the composition at the zoom, with the photographs drawn anew at it.
    std::string differenceFromZoomedComposition(const QImage& shown)
    {
        return firstDifference(shown, compose(form1.controls.states(), pictures, zoom));
    }

    void mouse(QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
    void key(QEvent::Type type, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }
};

const PictureSet& patterned()
{
    static const PictureSet set = patternedPictures();
    return set;
}

// The screen drawn from our patterned pictures, which catch any picture at
// the wrong place or with the wrong transparency, and from the built-in ones.
struct ScreenTest : ::testing::TestWithParam<bool>, DeviceWindowFixture {
    ScreenTest() : DeviceWindowFixture(GetParam() ? embeddedPictures() : patterned()) {}
};

INSTANTIATE_TEST_SUITE_P(Pictures, ScreenTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BuiltIn" : "Patterned"; });

// A screen pixel left of or above a window at zoom z lies in the program's
// pixel toward minus infinity, outside the window too.
TEST(Unzoomed, RoundsTowardMinusInfinity)
{
    const struct {
        int screen, zoom, pixel;
    } cases[] = {{0, 2, 0}, {1, 2, 0}, {3, 2, 1}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {-5, 4, -2}, {-4, 4, -1}, {-7, 1, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(unzoomed(c.screen, c.zoom), c.pixel) << c.screen << " at " << c.zoom;
}

TEST_P(ScreenTest, PowerOnDisplayMatchesTheComposedScreen) { EXPECT_EQ(differenceFromComposition(window.grab().toImage()), ""); }

TEST_P(ScreenTest, GameScreenRepaintedPieceByPieceMatchesTheComposedScreen)
{
    showAndSettle();
    ASSERT_EQ(differenceFromComposition(onScreen(window)), "");
    bringGameScreen();
    ASSERT_TRUE(form1.g.InGioco);
    EXPECT_EQ(differenceFromComposition(onScreen(window)), "");
    EXPECT_EQ(differenceFromComposition(window.grab().toImage()), "");
}

// The built-in pictures with the photographs that the generator drew at zoom 2.
const PictureSet& builtInAtTwo()
{
    static const PictureSet set = [] {
        PictureSet built = embeddedPictures();
        built.decodeDrawnAt(embedded_asset, std::cerr, 2);
        return built;
    }();
    return set;
}

// At zoom 2, with the patterned pictures, every pixel of the window, of the
// segments, the glyphs and the scaled photographs alike, is its pixel of the
// 1× composition, twice as wide and twice as tall. With the built-in ones the
// photographs drawn anew at zoom 2 take the place of the scaled ones, under
// the same segments.
struct ZoomedScreenTest : ::testing::TestWithParam<bool>, DeviceWindowFixture {
    ZoomedScreenTest() : DeviceWindowFixture(GetParam() ? builtInAtTwo() : patterned(), 2) {}
    std::string difference(const QImage& shown)
    {
        return GetParam() ? differenceFromZoomedComposition(shown) : differenceFromComposition(shown);
    }
};

INSTANTIATE_TEST_SUITE_P(Pictures, ZoomedScreenTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BuiltIn" : "Patterned"; });

TEST_P(ZoomedScreenTest, EveryPixelIsTheCompositionScaledByTwo)
{
    EXPECT_EQ(window.size(), QSize(622, 1156));
    if (GetParam()) {
        ASSERT_NE(pictures.drawnAt("Im_Base", 2), nullptr);
    }
    EXPECT_EQ(difference(window.grab().toImage()), "");
    showAndSettle();
    bringGameScreen();
    EXPECT_EQ(difference(onScreen(window)), "");
}

// The outline's telling rows (spans left–right, right exclusive), each a pair
// of the window's rows at zoom 2.
TEST(ZoomedOutline, IsTheOutlineScaledByTwo)
{
    World world;
    DeviceWindow window(world.program.form1, embeddedPictures(), [](const session::Action&) {}, 2);
    window.show();
    QCoreApplication::processEvents();
    const QRegion mask = window.windowHandle()->mask();
    const struct {
        int row;
        std::vector<std::pair<int, int>> spans;
    } rows[] = {{0, {{123, 149}, {166, 168}, {169, 188}}}, {568, {{53, 259}}}, {577, {{103, 209}}}};
    for (const auto& r : rows)
        for (int y = r.row * 2; y < r.row * 2 + 2; ++y)
            for (int x = 0; x < 622; ++x) {
                bool inside = false;
                for (const auto& [left, right] : r.spans)
                    inside = inside || (x / 2 >= left && x / 2 < right);
                ASSERT_EQ(mask.contains(QPoint(x, y)), inside) << "at " << x << "," << y;
            }
}

// A photograph that the generator drew at the zoom is drawn as it is; at
// another zoom the 1× one is scaled. At (20, 530) the device photograph shows
// alone.
TEST(ZoomedPhotographs, APhotographDrawnAtTheZoomIsTakenInsteadOfTheScaledOne)
{
    PictureSet set = patternedPictures();
    RgbImage drawn(622, 1156, {1, 2, 3});
    drawn.set(41, 1061, {4, 5, 6});
    set.setDrawnAt("Im_Base", 2, drawn);
    World world;
    DeviceWindow atTwo(world.program.form1, set, [](const session::Action&) {}, 2);
    const QImage two = atTwo.grab().toImage();
    EXPECT_EQ(two.pixelColor(40, 1060), QColor(1, 2, 3));
    EXPECT_EQ(two.pixelColor(41, 1061), QColor(4, 5, 6));

    DeviceWindow atThree(world.program.form1, set, [](const session::Action&) {}, 3);
    const Rgb stored = set.photo(C::Im_Base)->at(20, 530);
    for (const QPoint p : {QPoint(60, 1590), QPoint(62, 1592)})
        EXPECT_EQ(atThree.grab().toImage().pixelColor(p), QColor(stored.r, stored.g, stored.b));
}

// The device's photograph is kept only under the other controls and decoded
// again for a paint anywhere else: an area repainted within a control,
// across controls, over the edge of one and outside every one shows the
// composed screen, at 1×, at zooms drawn anew and scaled, from the stored
// files (decoded a band at a time) as from a decoded set.
TEST(RepaintedArea, AnyAreaShowsTheComposedScreenAtEveryZoom)
{
    const QRect areas[] = {rectOf(C::Puls_Fire), rectOf(C::Im_Lingua2),  QRect(100, 310, 20, 20),
                           QRect(60, 480, 50, 40), QRect(10, 10, 40, 40), QRect(0, 515, 160, 45),
                           QRect(50, 230, 200, 300), QRect(0, 0, TForm1::Width, TForm1::Height)};
    for (const int zoom : {1, 2, 3})
        for (const bool fromFiles : {false, true}) {
            SCOPED_TRACE((fromFiles ? "from the files at " : "from a decoded set at ") + std::to_string(zoom));
            PictureSet set = fromFiles ? embeddedPictures() : patterned();
            if (fromFiles && zoom > 1)
                set.decodeDrawnAt(embedded_asset, std::cerr, zoom);
            World world;
            TForm1& form1 = world.program.form1;
            form1.hide(C::Puls_Fire); // the photograph shows where the button was
            form1.show(C::Im_Lingua2);
            DeviceWindow window(form1, fromFiles ? embeddedPictureSource() : PictureSource(set),
                                [](const session::Action&) {}, zoom);
            const QImage expected = [&] {
                const RgbImage composed = compose(form1.controls.states(), set, zoom);
                QImage image(composed.width, composed.height, QImage::Format_RGB888);
                for (int y = 0; y < composed.height; ++y)
                    std::memcpy(image.scanLine(y), &composed.pixels[static_cast<size_t>(y) * composed.width * 3],
                                static_cast<size_t>(composed.width) * 3);
                return image;
            }();
            for (const QRect& area : areas) {
                const QRect shownArea = zoomed(area, zoom);
                const QImage shown = window.grab(shownArea).toImage().convertToFormat(QImage::Format_RGB888);
                EXPECT_EQ(shown, expected.copy(shownArea)) << "over " << ::testing::PrintToString(area);
            }
        }
}

// One script of input in the device's pixels, delivered at 1× and at 2× where
// the window system reports it (on the last screen pixel of each device
// pixel), leaves one trace of what the logic saw and did.
std::vector<std::string> traceOfOneScript(int zoom)
{
    DeviceWindowFixture f(patterned(), zoom);
    f.form1.Left = 356;
    f.form1.Top = 0;
    f.window.sync();
    std::vector<std::string> trace;
    const auto record = [&](const char* what) {
        const TForm1& d = f.form1;
        std::ostringstream line;
        line << what << ": at " << d.Left << "," << d.Top << " anchor " << d.PresaX << "," << d.PresaY << " mode "
             << d.g.Modo << " game " << d.g.InGioco << d.g.Gioco << " lane " << d.g.PosOmino << " Game A up "
             << d.controls.visible(C::Puls_GameA) << " calls " << f.world.host.calls.size();
        trace.push_back(line.str());
    };
    // A point of the device's screen, in its pixels, as the window system reports it.
    const auto deliver = [&](QEvent::Type type, QPoint device, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint global = device * zoom + QPoint(zoom - 1, zoom - 1);
        const QPoint origin = QPoint(f.form1.Left, f.form1.Top) * zoom;
        f.mouse(type, global - origin, global, button, held);
    };
    const QPoint grip(356 + 155, 150);
    deliver(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    record("press");
    for (const QPoint step : {QPoint(5, -10), QPoint(15, -20), QPoint(-5, 20)}) {
        deliver(QEvent::MouseMove, grip + step, Qt::NoButton, Qt::LeftButton);
        record("drag");
    }
    deliver(QEvent::MouseButtonRelease, grip + QPoint(-5, 20), Qt::LeftButton, Qt::NoButton);
    record("release");
    const QPoint gameA = QPoint(f.form1.Left, f.form1.Top) + QPoint(130, 251);
    for (int press = 0; press < 2; ++press) {
        deliver(QEvent::MouseButtonPress, gameA, Qt::LeftButton, Qt::LeftButton);
        record("Game A down");
        deliver(QEvent::MouseButtonRelease, gameA, Qt::LeftButton, Qt::NoButton);
        record("Game A up");
    }
    deliver(QEvent::MouseMove, gameA + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    record("passing");
    f.key(QEvent::KeyPress, Qt::Key_Left);
    f.key(QEvent::KeyRelease, Qt::Key_Left);
    record("Left");
    return trace;
}

TEST(ZoomedInput, OneScriptGivesOneTraceAtOneAndAtTwoTimes)
{
    const std::vector<std::string> once = traceOfOneScript(1);
    EXPECT_EQ(traceOfOneScript(2), once);
    // The drag by the rules: +5 −10, then +15 −20, then −5 +20, whose top of 0
    // is refused while the window follows sideways.
    ASSERT_EQ(once.size(), 11u);
    EXPECT_NE(once[3].find("drag: at 351,-20 "), std::string::npos) << once[3];
    EXPECT_NE(once[7].find("game 11"), std::string::npos) << once[7];
}

struct DeviceWindowTest : ::testing::Test, DeviceWindowFixture {
    DeviceWindowTest() : DeviceWindowFixture(patterned()) {}
};

TEST_F(DeviceWindowTest, OnlyTheControlsThatChangedAreRepainted)
{
    showAndSettle();

    form1.hide(C::Im_Sparo2B);
    window.sync();
    EXPECT_EQ(window.lastScheduled(), std::vector<QRect>{rectOf(C::Im_Sparo2B)});
    QCoreApplication::processEvents();
    EXPECT_EQ(window.lastPainted(), QRegion(rectOf(C::Im_Sparo2B)));

    // A new picture repaints its position; setting what is already there is no change.
    form1.controls.setPicture(C::Im_NumPos1, C::Im_Num3);
    form1.show(C::Im_Dente1A);
    form1.controls.setPicture(C::Im_NumPos2, C::Im_Num8);
    window.sync();
    EXPECT_EQ(window.lastScheduled(), std::vector<QRect>{rectOf(C::Im_NumPos1)});

    form1.hide(C::Im_Lingua1);
    form1.show(C::Im_Lingua1);
    window.sync();
    EXPECT_TRUE(window.lastScheduled().empty());
}

TEST_F(DeviceWindowTest, AreasThatChangeTogetherCloseByAreRepaintedAsOne)
{
    showAndSettle();

    // Two steps of a shot, 12 x 6 at 152,384 and at 151,377: the rectangle
    // around both, 13 x 13, is 25 pixels more than the two.
    form1.hide(C::Im_Sparo2B);
    form1.hide(C::Im_Sparo2C);
    window.sync();
    EXPECT_EQ(window.lastScheduled(), (std::vector<QRect>{rectOf(C::Im_Sparo2B), rectOf(C::Im_Sparo2C)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.lastPainted(), QRegion(QRect(151, 377, 13, 13)));

    // A shot and a score digit far from it stay two areas.
    form1.show(C::Im_Sparo2C);
    form1.controls.setPicture(C::Im_NumPos1, C::Im_Num3);
    window.sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.lastPainted(), QRegion(rectOf(C::Im_Sparo2C)) + QRegion(rectOf(C::Im_NumPos1)));
}

// Each paint of the whole window decodes the photograph again: coming on the
// screen and taking the keyboard, then losing it to another window, paint it
// once in all.
TEST_F(DeviceWindowTest, IsPaintedOnceWhenShownAndActivatedAndLeft)
{
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    window.installEventFilter(&count);
    showAndSettle();
    window.activateWindow();
    waitUntil([this] { return window.isActiveWindow(); });
    ASSERT_TRUE(window.isActiveWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 1);

    QWidget other;
    other.show();
    other.activateWindow();
    waitUntil([&] { return other.isActiveWindow(); });
    ASSERT_FALSE(window.isActiveWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
}

TEST_F(DeviceWindowTest, FollowsThePlaceTheLogicGivesIt)
{
    EXPECT_EQ(window.pos(), QPoint(-400, 0));
    form1.Left = 356;
    form1.Top = -20;
    window.sync();
    EXPECT_EQ(window.pos(), QPoint(356, -20));
    EXPECT_TRUE(window.lastScheduled().empty());
}

TEST_F(DeviceWindowTest, APressedButtonGetsItsReleaseWhereverThePointerGoes)
{
    form1.Left = 200;
    window.sync();
    const QPoint onGameA(120, 250);
    mouse(QEvent::MouseButtonPress, onGameA, onGameA + QPoint(200, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(form1.controls.visible(C::Puls_GameA));
    EXPECT_EQ(form1.g.Modo, 1);
    const QPoint farAway(5, 560);
    mouse(QEvent::MouseMove, farAway, farAway + QPoint(200, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, farAway, farAway + QPoint(200, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(form1.controls.visible(C::Puls_GameA));
    EXPECT_EQ(form1.Left, 200); // the Game A button drags nothing
    EXPECT_GT(handled, 0);
}

TEST_F(DeviceWindowTest, DraggingFollowsThePointerWhileTheWindowSystemLagsBehind)
{
    form1.Left = 100;
    form1.Top = -50;
    window.sync();
    // Over the screen, where Im_BaseTop lies above every segment.
    const QPoint local(150, 350);
    mouse(QEvent::MouseButtonPress, local, QPoint(250, 300), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form1.PresaX, 150 - 96);
    EXPECT_EQ(form1.PresaY, 350 - 304);
    // The window system reports the old window place with each move.
    mouse(QEvent::MouseMove, local + QPoint(10, -10), QPoint(260, 290), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form1.Left, 110);
    EXPECT_EQ(form1.Top, -60);
    mouse(QEvent::MouseMove, local + QPoint(15, -10), QPoint(265, 290), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form1.Left, 115);
    EXPECT_EQ(form1.Top, -60);
    EXPECT_EQ(window.pos(), QPoint(115, -60));
    mouse(QEvent::MouseButtonRelease, local, QPoint(265, 290), Qt::LeftButton, Qt::NoButton);

    // Without a button held the pointer only passes by: the logic, and so a
    // recording or a trace, never hears of it.
    const int handledBefore = handled;
    mouse(QEvent::MouseMove, local, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseMove, local + QPoint(3, 3), QPoint(303, 303), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form1.Left, 115);
    EXPECT_EQ(handled, handledBefore);
}

TEST_F(DeviceWindowTest, RightButtonReleaseOpensTheMenuAtThePointer)
{
    QMenu menu;
    menu.addAction(QStringLiteral("About..."));
    window.setContextMenu(&menu);
    showAndSettle();
    const QPoint local(40, 100);
    mouse(QEvent::MouseButtonPress, local, window.mapToGlobal(local), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(menu.isVisible());
    mouse(QEvent::MouseButtonRelease, local, window.mapToGlobal(local), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(DeviceWindowTest, CursorAndHintFollowTheControlUnderThePointer)
{
    showAndSettle();
    struct Case {
        QPoint at;
        Qt::CursorShape cursor;
        QString hint;
    };
    const Case cases[] = {
        {{120, 250}, Qt::PointingHandCursor, QStringLiteral("Click to start Game A")},
        {{230, 250}, Qt::PointingHandCursor, QStringLiteral("Click to shift through time modes")},
        {{70, 250}, Qt::WhatsThisCursor, QStringLiteral("Button disabled")},
        {{80, 500}, Qt::WhatsThisCursor, QStringLiteral("Press 'CTRL' key to shoot")},
        {{150, 400}, Qt::ArrowCursor, QString()}, // the screen cover, over a segment
        {{20, 530}, Qt::ArrowCursor, QString()},  // where the hidden glyphs lie
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        const QPoint global = window.mapToGlobal(c.at);
        mouse(QEvent::MouseMove, c.at, global, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window.cursor().shape(), c.cursor);
        QHelpEvent help(QEvent::ToolTip, c.at, global);
        QCoreApplication::sendEvent(&window, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.hint);
        QToolTip::hideText();
        waitUntil([] { return !QToolTip::isVisible(); });
    }
}

TEST_F(DeviceWindowTest, AHeldKeyRepeatsItsPressAndAnyReleaseFreesTheLatch)
{
    form1.g.ComandiAttivi = true;
    form1.g.PosOmino = 3;
    key(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(form1.g.PosOmino, 2);
    EXPECT_FALSE(form1.controls.visible(C::Puls_Left));

    // X11's repeat: a release and a press, both marked as repeats.
    key(QEvent::KeyRelease, Qt::Key_Left, true);
    EXPECT_TRUE(form1.g.TastoPremuto);
    EXPECT_FALSE(form1.controls.visible(C::Puls_Left));
    key(QEvent::KeyPress, Qt::Key_Left, true);
    EXPECT_EQ(form1.g.PosOmino, 2);

    key(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_FALSE(form1.g.TastoPremuto);
    key(QEvent::KeyPress, Qt::Key_Left, true);
    EXPECT_EQ(form1.g.PosOmino, 1);

    key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_TRUE(form1.controls.visible(C::Puls_Left));
}

TEST_F(DeviceWindowTest, ACloseRequestClosesTheDeviceAndEndsTheProgram)
{
    showAndSettle();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(world.host.calls.back(), "end");
}

TEST(TopmostControl, IsTheLastVisibleControlInDrawingOrderUnderThePoint)
{
    ControlTable controls;
    EXPECT_EQ(topmostControlAt(controls, 150, 400), C::Im_BaseTop);
    EXPECT_EQ(topmostControlAt(controls, 20, 530), C::Im_Base);
    EXPECT_EQ(topmostControlAt(controls, 120, 250), C::Puls_GameA);
    controls.setVisible(C::Puls_GameA, false);
    EXPECT_EQ(topmostControlAt(controls, 120, 250), C::Im_Base);
    EXPECT_EQ(topmostControlAt(controls, 311, 10), std::nullopt);
}

} // namespace
} // namespace chompalot::test
