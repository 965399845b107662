/*
 * Checks the launcher dialog and the About box as widgets on their own, with no program behind
 * them. The fixtures build each window from a plain one-colour picture and handlers that only note
 * that they ran, so a test acts on a widget and then compares the notes. Child widgets are found
 * by object name and compared with fixed places, fonts and colours. Separate tests build the
 * windows at a higher zoom and expect the same layout multiplied, so a change to the 1× layout has
 * to be made in both sets of numbers.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "shell/launcher.h"
#include "qt/about_box.h"
#include "qt/launcher_dialog.h"
#include "qt/qt_pictures.h"
#include "qt/zoomed.h"

namespace chompalot {
namespace {

// What one text label must look like, in window pixels at the zoom under test: a zoomed case
// carries numbers already multiplied.
struct LabelCase {
    const char* name;
    QRect geometry;
    const char* text;
    int pixelSize;
    bool bold;
    QColor colour;
    Qt::Alignment horizontal;
};

// Compares one label with its case. A missing label ends this helper only, not the test that
// called it, so the remaining labels are still checked.
void expectLabel(const QWidget& window, const LabelCase& c)
{
    // Adds the label's name to each failure below, which would otherwise look alike for every
    // label.
    SCOPED_TRACE(c.name);
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(c.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), c.geometry);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    // QFont::family gives the family that was asked for, so this holds even where the desktop
    // substitutes another font.
    EXPECT_EQ(label->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
    EXPECT_EQ(label->font().bold(), c.bold);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
    // The vertical part of the alignment is masked off and left unchecked.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
}

const QColor kWhite(255, 255, 255);
const QColor kAqua(0, 255, 255);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// The handlers write to calls through this, so calls is declared first: it exists before the
// launcher is built and outlives it.
struct LauncherTest : ::testing::Test {
    std::vector<std::string> calls;
    // Handlers go by position: pick, play, email, http, close. Email and http have the same type,
    // so swapping them would still compile; ClickingALinkOpensIt would notice.
    LauncherDialog launcher{toQImage(Rgb32Image(167, 122, {10, 20, 30})),
                            {[this](int index) { calls.push_back("pick " + std::to_string(index)); },
                             [this] { calls.push_back("play"); }, [this] { calls.push_back("email"); },
                             [this] { calls.push_back("http"); }, [this] { calls.push_back("close"); }}};
};

TEST_F(LauncherTest, IsASmallBlackDialogWithACaptionAndNoCloseButton)
{
    EXPECT_EQ(launcher.windowTitle(), QStringLiteral("About Chompalot..."));
    EXPECT_EQ(launcher.size(), QSize(255, 337));
    // Equal minimum and maximum sizes mean that the user can't resize the dialog.
    EXPECT_EQ(launcher.minimumSize(), launcher.maximumSize());
    const Qt::WindowFlags flags = launcher.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // The mask is non-zero if either button is present, so this one check rules out both.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(launcher.palette().color(QPalette::Window), QColor(Qt::black));

    // A close that the window manager offers anyway is handed on, not taken.
    launcher.show();
    // QWidget::close returns false when the close event is ignored, and the dialog then stays up
    // until the handler's side decides otherwise.
    EXPECT_FALSE(launcher.close());
    EXPECT_TRUE(launcher.isVisible());
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    launcher.hide();
}

TEST_F(LauncherTest, IsCentredOnTheScreen)
{
    launcher.centre();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The halves are rounded down: on a screen of 1920 × 1200 at the origin the dialog stands at
    // 832, 431, from 1665 / 2 and 863 / 2.
    EXPECT_EQ(launcher.pos(), QPoint(screen.left() + (screen.width() - 255) / 2, screen.top() + (screen.height() - 337) / 2));
}

TEST_F(LauncherTest, LabelsStandWhereTheWindowDescriptionHasThem)
{
    // La_Title is wider than the dialog: it runs from -16 to 272 across a window of 255, so its
    // centred text still falls at the middle, 128.
    const LabelCase cases[] = {
        {"La_Title", {-16, 16, 288, 15}, "Chompalot (Zorvex, Snapjoy series)", 12, true, kWhite, Qt::AlignHCenter},
        {"La_Version", {26, 32, 204, 15}, "Version S3/1.00", 12, true, kWhite, Qt::AlignHCenter},
        {"La_Released", {8, 189, 241, 13}, "Released by _Quillbeck_ on 31 December 2026", 11, false, kWhite, Qt::AlignHCenter},
        {"La_Http", {26, 213, 204, 15}, "http://www.quillbeck.example/snapjoy/", 12, false, kAqua, Qt::AlignHCenter},
        {"La_Email", {16, 237, 225, 15}, "quillbeck@mail.example", 12, false, kAqua, Qt::AlignHCenter},
        {"La_Sound", {26, 269, 100, 14}, "Select sound mode:", 11, false, kWhite, Qt::AlignLeft},
    };
    for (const LabelCase& c : cases)
        expectLabel(launcher, c);
    for (const char* link : {"La_Http", "La_Email"}) {
        const auto* label = launcher.findChild<QLabel*>(QString::fromLatin1(link));
        EXPECT_TRUE(label->font().underline()) << link;
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << link;
    }
    const auto* picture = launcher.findChild<QLabel*>(QStringLiteral("Im_Piccina"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(44, 56, 167, 122));
    // A pixel well inside the picture shows that the image handed to the constructor is the one on
    // display.
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(80, 60), QColor(10, 20, 30));
}

// At zoom 2 every place, size and font of the window description is doubled.
TEST(ZoomedLauncher, IsTheWindowDescriptionAtTwiceTheSize)
{
    // The picture comes in already at the zoomed size, 2 × 167 by 2 × 122; the last argument
    // scales the layout around it.
    LauncherDialog launcher(toQImage(Rgb32Image(334, 244, {10, 20, 30})), {[](int) {}, [] {}, [] {}, [] {}, [] {}}, 2);
    EXPECT_EQ(launcher.size(), QSize(510, 674));
    expectLabel(launcher, {"La_Title", {-32, 32, 576, 30}, "Chompalot (Zorvex, Snapjoy series)", 24, true, kWhite,
                           Qt::AlignHCenter});
    expectLabel(launcher, {"La_Sound", {52, 538, 200, 28}, "Select sound mode:", 22, false, kWhite, Qt::AlignLeft});
    EXPECT_EQ(launcher.findChild<QLabel*>(QStringLiteral("Im_Piccina"))->geometry(), QRect(88, 112, 334, 244));
    EXPECT_EQ(launcher.soundList().geometry(), QRect(266, 532, 194, 42));
    EXPECT_EQ(launcher.soundList().font().pixelSize(), 22);
    EXPECT_EQ(launcher.playButton().geometry(), QRect(190, 604, 130, 50));
    EXPECT_EQ(launcher.playButton().font().pixelSize(), 22);
}

// With nothing picked yet the sound list shows its frame and arrow alone: at
// zoom 2 and 3 they are the 1× ones with each pixel a 2 × 2 or 3 × 3 square,
// not the desktop's 1× arrow in a larger box.
TEST(ZoomedLauncher, DrawsTheSoundListsArrowAsThe1xOneScaled)
{
    // Each launcher lives until the end of the statement that grabs its list, so just the image is
    // kept. It is never shown, as grab also draws a hidden widget.
    const auto launcherAt = [](int zoom) {
        return std::make_unique<LauncherDialog>(toQImage(Rgb32Image(167 * zoom, 122 * zoom, {10, 20, 30})),
                                                LauncherDialog::Handlers{[](int) {}, [] {}, [] {}, [] {}, [] {}},
                                                zoom);
    };
    const QImage at1 = launcherAt(1)->soundList().grab().toImage();
    ASSERT_EQ(at1.size(), QSize(97, 21));
    for (const int zoom : {2, 3}) {
        const QImage atZoom = launcherAt(zoom)->soundList().grab().toImage();
        // Both images are brought to one format first, because QImage treats images of different
        // formats as unequal even when they look the same.
        EXPECT_EQ(atZoom.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  scaledSharp(at1, zoom).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "zoom " << zoom;
    }

}

// The list's popup, made at its first opening, has the list's font and
// entries as tall as that font's cells: 13 pixels at 1×, 26 at zoom 2.
TEST(LauncherSoundList, OpensOnEntriesAsTallAsTheFontsCellsInTheListsFont)
{
    // Both zooms are run because the popup's view is a widget of its own, whose font and row
    // height could stay at 1× while the list itself is scaled.
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        LauncherDialog launcher(toQImage(Rgb32Image(167 * zoom, 122 * zoom, {10, 20, 30})),
                                {[](int) {}, [] {}, [] {}, [] {}, [] {}}, zoom);
        launcher.show();
        QComboBox& list = launcher.soundList();
        EXPECT_EQ(list.font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(list.font().pixelSize(), 11 * zoom);
        list.showPopup();
        const QAbstractItemView* view = list.view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(view->font().pixelSize(), 11 * zoom);
        for (int row = 0; row < list.count(); ++row)
            EXPECT_EQ(view->visualRect(list.model()->index(row, 0)).height(), 13 * zoom) << "row " << row;
        list.hidePopup();
    }
}

TEST_F(LauncherTest, SoundListOffersTheThreeOutputsForPickingOnly)
{
    QComboBox& list = launcher.soundList();
    EXPECT_EQ(list.objectName(), QStringLiteral("CB_Sound"));
    EXPECT_EQ(list.geometry(), QRect(133, 266, 97, 21));
    EXPECT_FALSE(list.isEditable());
    EXPECT_FALSE(list.focusPolicy() & Qt::TabFocus);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QStringLiteral("Windows MM"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("DirectSound"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("(no sound)"));
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(list.currentIndex(), -1);

    launcher.setSelection(1);
    EXPECT_EQ(list.currentIndex(), 1);
    // An index of -1 clears the choice, which is also how the list starts.
    launcher.setSelection(-1);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_TRUE(calls.empty()); // the logic's own selection is no pick

    // QComboBox sends activated for a user's choice and not for an index set by code, so emitting
    // it stands for a pick with the mouse.
    emit list.activated(2);
    EXPECT_EQ(calls, std::vector<std::string>{"pick 2"});
}

TEST_F(LauncherTest, PlayButtonIsEnabledByTheLogicAndClicksThrough)
{
    QPushButton& play = launcher.playButton();
    EXPECT_EQ(play.objectName(), QStringLiteral("Puls_Play"));
    EXPECT_EQ(play.text(), QStringLiteral("- PLAY -"));
    EXPECT_EQ(play.geometry(), QRect(95, 302, 65, 25));
    EXPECT_TRUE(play.font().bold());
    EXPECT_EQ(play.font().pixelSize(), 11);
    EXPECT_EQ(play.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(play.focusPolicy() & Qt::TabFocus);

    // QAbstractButton::click does nothing on a disabled button, so no "play" may be noted until
    // the logic enables it.
    launcher.setPlayEnabled(false);
    play.click();
    EXPECT_TRUE(calls.empty());
    launcher.setPlayEnabled(true);
    play.click();
    EXPECT_EQ(calls, std::vector<std::string>{"play"});
}

TEST_F(LauncherTest, ClickingALinkOpensIt)
{
    for (const char* link : {"La_Http", "La_Email"}) {
        auto* label = launcher.findChild<QLabel*>(QString::fromLatin1(link));
        // Lies inside both labels, which are 204 × 15 and 225 × 15.
        const QPointF inside(10, 5);
        QMouseEvent press(QEvent::MouseButtonPress, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The buttons still held are NoButton here, since a release event reports the state after
        // the button has gone up.
        QMouseEvent release(QEvent::MouseButtonRelease, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        QCoreApplication::sendEvent(label, &release);
    }
    // Follows the loop's order, which is the reverse of the two handlers' order in the fixture.
    EXPECT_EQ(calls, (std::vector<std::string>{"http", "email"}));
}

// The count closed goes up once per run of the box's close handler; it is declared before the box
// that refers to it.
struct AboutBoxTest : ::testing::Test {
    int closed = 0;
    AboutBox about{toQImage(Rgb32Image(252, 84, {200, 100, 50})), [this] { ++closed; }};
};

TEST_F(AboutBoxTest, IsABlackBoxWithACloseButtonAtTheScreensCorner)
{
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About the author..."));
    EXPECT_EQ(about.size(), QSize(275, 224));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(Qt::black));
    // The place is set at construction, before the box is first shown.
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBoxTest, ShowsThePictureInARaisedFrameAndTheAuthorsParticulars)
{
    const auto* picture = about.findChild<QLabel*>(QStringLiteral("Im_Foto"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(9, 9, 252, 84));
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(100, 40), QColor(200, 100, 50));
    const auto* bevel = about.findChild<QFrame*>(QStringLiteral("Bevel_Foto"));
    ASSERT_NE(bevel, nullptr);
    // The frame shares the picture's left, top and height but is 4 pixels wider, ending at 265
    // where the picture ends at 261.
    EXPECT_EQ(bevel->geometry(), QRect(9, 9, 256, 84));
    EXPECT_EQ(bevel->frameShape(), QFrame::Panel);
    EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);

    const LabelCase values[] = {
        {"La_Name2", {152, 104, 109, 14}, "Nando Quillbeck", 11, true, kWhite, Qt::AlignRight},
        {"La_Place2", {160, 128, 101, 14}, "Orvale Lake", 11, true, kWhite, Qt::AlignRight},
        {"La_Date2", {160, 152, 101, 14}, "12 April 1975", 11, true, kWhite, Qt::AlignRight},
        {"La_Occupation2", {136, 176, 125, 14}, "Pocket game tinkerer", 11, true, kWhite, Qt::AlignRight},
        {"La_Hobby2", {168, 200, 93, 14}, "Old LCD games", 11, true, kWhite, Qt::AlignRight},
    };
    for (const LabelCase& c : values)
        expectLabel(about, c);

    // Captions have no fixed right edge to test, so they get a type of their own with a least
    // width in place of LabelCase's full rectangle.
    struct Caption {
        const char* name;
        QPoint at;
        int width; // at least; 0 for one sized to its text
        const char* text;
    };
    const Caption captions[] = {
        {"La_Name1", {13, 104}, 67, "My real name:"},  {"La_Place1", {13, 128}, 81, "My birthplace:"},
        {"La_Date1", {13, 152}, 89, "My birth date:"}, {"La_Occupation1", {13, 176}, 120, "My current occupation:"},
        {"La_Hobby1", {13, 200}, 0, "My hobby:"},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        const auto* label = about.findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), c.at);
        // The label must hold its whole text in whatever font the desktop supplies: La_Name1 is at
        // least 67 wide, and wider if its text needs more.
        EXPECT_GE(label->width(), std::max(c.width, label->sizeHint().width()));
        EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), kSilver);
        EXPECT_EQ(label->font().pixelSize(), 11);
        EXPECT_FALSE(label->font().bold());
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

TEST(ZoomedAboutBox, IsTheWindowDescriptionAtTwiceTheSize)
{
    AboutBox about(toQImage(Rgb32Image(504, 168, {200, 100, 50})), [] {}, 2);
    EXPECT_EQ(about.size(), QSize(550, 448));
    EXPECT_EQ(about.zoom(), 2);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Im_Foto"))->geometry(), QRect(18, 18, 504, 168));
    const auto* bevel = about.findChild<QFrame*>(QStringLiteral("Bevel_Foto"));
    EXPECT_EQ(bevel->geometry(), QRect(18, 18, 512, 168));
    // The frame's line thickens with the zoom too, not just its rectangle.
    EXPECT_EQ(bevel->lineWidth(), 2);
    const auto* value = about.findChild<QLabel*>(QStringLiteral("La_Name2"));
    EXPECT_EQ(value->geometry(), QRect(304, 208, 218, 28));
    EXPECT_EQ(value->font().pixelSize(), 22);
}

TEST_F(AboutBoxTest, AskedTwiceShowsOneBoxThatItsCloseButtonHides)
{
    about.showInFront();
    about.showInFront();
    EXPECT_TRUE(about.isVisible());
    int boxes = 0;
    // Counts visible windows by object name over the whole application, so a second box made by
    // the second call would be found even though the fixture doesn't hold it.
    for (const QWidget* w : QApplication::topLevelWidgets())
        boxes += w->objectName() == QStringLiteral("AboutForm") && w->isVisible();
    EXPECT_EQ(boxes, 1);

    // False here means that the box hid itself instead of accepting the close. The launcher's
    // close returns false as well but leaves it visible, so the visibility check is what tells the
    // two apart.
    EXPECT_FALSE(about.close());
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(closed, 1);
    // The same object can be shown again after a close, so closing must not destroy it.
    about.showInFront();
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutBoxTest, EscHidesItAsItsCloseButtonDoesOtherKeysDoNot)
{
    about.showInFront();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack and the result can be checked at once.
    QApplication::sendEvent(&about, &other);
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(closed, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&about, &esc);
    EXPECT_FALSE(about.isVisible());
    // Esc must run the close handler as well as hide the box, and once only.
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace chompalot
