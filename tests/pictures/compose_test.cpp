/*
 * Checks compose, which lays the pictures of the visible controls over a white screen. The fixture
 * holds its two inputs: the states, saying which controls are visible and whose picture each one
 * draws, and the set of pictures. A test fills both, calls compose() to renew screen_, and then
 * reads single pixels; a change made after that call does not show until the next one. Positions
 * come from controlInfo, so the tests follow the layout.
 */
#include "fixtures.h"
#include "testing/compose.h"

#include <gtest/gtest.h>

namespace chompalot {
namespace {

using test::makeOneBit;
using test::solidOneBit;

// This colour and the next differ from each other and from black and white, so a pixel's colour
// tells which layer it came from.
constexpr Rgb kBody{90, 120, 150};
constexpr Rgb kOverlay{200, 40, 40};

// The rectangle is in screen pixels at zoom 1.
Rect rectOf(ControlId id) { return controlInfo(id).rect; }

class Compose : public ::testing::Test {
protected:
    // Each test starts with a photograph over the whole screen, against which both ink and white
    // stand out.
    Compose()
    {
        pictures_.setPicture(ControlId::Im_Base, RgbImage(TForm1::Width, TForm1::Height, kBody));
        show(ControlId::Im_Base);
    }

    // The picture may be another control's, or nullopt for a control that is visible but has
    // nothing to draw.
    void show(ControlId id, std::optional<ControlId> picture)
    {
        states_[index(id)] = {true, picture};
    }
    void show(ControlId id) { show(id, id); }

    // Offsets count from the rectangle's corner and may reach past it: dx equal to the width reads
    // the first pixel to its right.
    Rgb at(const Rect& r, int dx, int dy) const { return screen_.at(r.left + dx, r.top + dy); }
    // The qualified name is needed because this member hides the free function of the same name.
    void compose() { screen_ = chompalot::compose(states_, pictures_); }

    PictureSet pictures_;
    ControlStates states_{};
    RgbImage screen_;
};

TEST_F(Compose, NothingShownIsWhite)
{
    // Takes away the base that the constructor showed.
    states_ = {};
    compose();
    ASSERT_EQ(screen_.width, TForm1::Width);
    ASSERT_EQ(screen_.height, TForm1::Height);
    // Samples the screen in steps; a failed ASSERT stops at the first wrong pixel.
    for (int y = 0; y < TForm1::Height; y += 7)
        for (int x = 0; x < TForm1::Width; x += 5)
            ASSERT_EQ(screen_.at(x, y), kWhite) << x << "," << y;
}

TEST_F(Compose, PhotographsCoverWhatLiesBeneath)
{
    const Rect button = rectOf(ControlId::Puls_GameA);
    pictures_.setPicture(ControlId::Puls_GameA, RgbImage(button.width, button.height, kOverlay));
    show(ControlId::Puls_GameA);
    compose();
    EXPECT_EQ(screen_.at(0, 0), kBody);
    EXPECT_EQ(at(button, 0, 0), kOverlay);
    EXPECT_EQ(at(button, button.width - 1, button.height - 1), kOverlay);
    // One pixel beyond the right edge the base must still show.
    EXPECT_EQ(at(button, button.width, button.height - 1), kBody);

    // The picture stays in the set; visibility alone decides whether it is drawn.
    states_[index(ControlId::Puls_GameA)].visible = false;
    compose();
    EXPECT_EQ(at(button, 0, 0), kBody);
}

TEST_F(Compose, TransparentSegmentsLayOnlyTheirInk)
{
    // Ink in two opposite corners pins down the position and shows that the picture is not
    // stretched.
    const Rect nota = rectOf(ControlId::Im_Nota); // 7 × 8
    pictures_.setPicture(ControlId::Im_Nota, makeOneBit({
                                                 "#......",
                                                 ".......",
                                                 ".......",
                                                 ".......",
                                                 ".......",
                                                 ".......",
                                                 ".......",
                                                 "......#",
                                             }));
    show(ControlId::Im_Nota);
    compose();
    EXPECT_EQ(at(nota, 0, 0), kBlack);
    EXPECT_EQ(at(nota, 6, 7), kBlack);
    EXPECT_EQ(at(nota, 1, 0), kBody);
    EXPECT_EQ(at(nota, 3, 4), kBody);
}

TEST_F(Compose, AnOpaqueOneBitPictureCoversItsRectangleInBlackAndWhite)
{
    const Rect pupil = rectOf(ControlId::Im_Occhio2); // 2 × 2
    pictures_.setPicture(ControlId::Im_Occhio2, makeOneBit({"#.", ".."}));
    show(ControlId::Im_Occhio2);
    compose();
    EXPECT_EQ(at(pupil, 0, 0), kBlack);
    // Blank pixels come out white here, where a transparent control would let the base through.
    EXPECT_EQ(at(pupil, 1, 0), kWhite);
    EXPECT_EQ(at(pupil, 0, 1), kWhite);
    EXPECT_EQ(at(pupil, 1, 1), kWhite);
    EXPECT_EQ(at(pupil, 2, 0), kBody);
}

TEST_F(Compose, LaterControlsDrawOverEarlierOnes)
{
    // The eye comes after the pupil: its ink lands on the pupil's white, its
    // blank leaves the pupil's white alone.
    const Rect pupil = rectOf(ControlId::Im_Occhio2);
    const Rect eye = rectOf(ControlId::Im_Occhio1);
    // Without ink, the opaque pupil is a plain white square.
    pictures_.setPicture(ControlId::Im_Occhio2, solidOneBit(2, 2, false));
    OneBitPicture eyeInk = solidOneBit(eye.width, eye.height, false);
    // Ink is stored row by row, so this marks the eye's pixel that lies over the pupil's top left
    // corner. The pupil's corner must lie within the eye's rectangle for the index to hold.
    eyeInk.ink[(pupil.top - eye.top) * eye.width + (pupil.left - eye.left)] = 1;
    pictures_.setPicture(ControlId::Im_Occhio1, eyeInk);
    // The order of these two calls does not matter, since states_ is indexed by control.
    show(ControlId::Im_Occhio2);
    show(ControlId::Im_Occhio1);
    compose();
    EXPECT_EQ(at(pupil, 0, 0), kBlack);
    EXPECT_EQ(at(pupil, 1, 1), kWhite);
}

TEST_F(Compose, ABorrowedPictureKeepsTheDrawingControlsTransparency)
{
    const Rect glyph = rectOf(ControlId::Im_Num8);
    const Rect position = rectOf(ControlId::Im_NumPos1);
    OneBitPicture eight = solidOneBit(glyph.width, glyph.height, false);
    eight.ink[0] = 1;
    pictures_.setPicture(ControlId::Im_Num8, eight);
    // Position 1 is shown with the picture of Im_Num8, while Im_Num8 itself stays hidden.
    show(ControlId::Im_NumPos1, ControlId::Im_Num8);
    compose();
    EXPECT_EQ(at(position, 0, 0), kBlack);
    EXPECT_EQ(at(position, 1, 0), kBody);
    EXPECT_EQ(at(glyph, 0, 0), kBody) << "the hidden stock glyph draws nothing";

    // Shown itself, the stock glyph is opaque.
    show(ControlId::Im_Num8);
    compose();
    EXPECT_EQ(at(glyph, 0, 0), kBlack);
    EXPECT_EQ(at(glyph, 1, 0), kWhite);

    // And the opaque pupil given a transparent segment's picture draws it opaque.
    pictures_.setPicture(ControlId::Im_Nota, solidOneBit(7, 8, false));
    // The borrowed picture is 7 × 8 and all blank, the pupil 2 × 2: white inside it can come only
    // from the pupil's own opacity.
    show(ControlId::Im_Occhio2, ControlId::Im_Nota);
    compose();
    EXPECT_EQ(at(rectOf(ControlId::Im_Occhio2), 1, 1), kWhite);
}

TEST_F(Compose, HiddenAndEmptyControlsDrawNothing)
{
    // Solid ink, so that a picture drawn by mistake would turn the corner checked below black.
    pictures_.setPicture(ControlId::Im_Nota, solidOneBit(7, 8, true));
    pictures_.setPicture(ControlId::Im_Occhio2, solidOneBit(2, 2, true));
    // Hidden, though it has a picture; the next control is the reverse, visible but with no
    // picture named.
    states_[index(ControlId::Im_Nota)] = {false, ControlId::Im_Nota};
    show(ControlId::Im_Occhio2, std::nullopt);
    show(ControlId::Im_NumPos1, ControlId::Im_Num3); // a glyph that has no picture
    show(ControlId::Im_NumPos2, ControlId::Puls_Set); // a control that stores none
    // Visible under its own name, but no picture was ever set for it.
    show(ControlId::Im_BaseTop);
    compose();
    for (ControlId id : {ControlId::Im_Nota, ControlId::Im_Occhio2, ControlId::Im_NumPos1, ControlId::Im_NumPos2,
                         ControlId::Im_BaseTop})
        EXPECT_EQ(at(rectOf(id), 0, 0), kBody) << controlInfo(id).name;
}

TEST_F(Compose, APictureLargerThanItsControlIsClippedToIt)
{
    const Rect nota = rectOf(ControlId::Im_Nota);
    // 20 × 20 pixels of ink for a control of 7 × 8: without clipping they would spill over the
    // right and bottom edges.
    pictures_.setPicture(ControlId::Im_Nota, solidOneBit(20, 20, true));
    show(ControlId::Im_Nota);
    compose();
    EXPECT_EQ(at(nota, nota.width - 1, nota.height - 1), kBlack);
    EXPECT_EQ(at(nota, nota.width, 0), kBody);
    EXPECT_EQ(at(nota, 0, nota.height), kBody);
}

// At zoom 3 every pixel is the 1× composition's, each a 3 × 3 square; a
// photograph held drawn anew at zoom 3 is laid down as it is instead.
TEST_F(Compose, AtAZoomEachPixelIsASquareUnlessAPhotographWasDrawnAtIt)
{
    const Rect nota = rectOf(ControlId::Im_Nota);
    pictures_.setPicture(ControlId::Im_Nota, makeOneBit({"#.#", ".#."}));
    show(ControlId::Im_Nota);
    const Rect button = rectOf(ControlId::Puls_GameA);
    RgbImage overlay(button.width, button.height, kOverlay);
    // One odd pixel in the plain overlay makes a shift or a wrong scale visible.
    overlay.set(1, 0, kWhite);
    pictures_.setPicture(ControlId::Puls_GameA, overlay);
    show(ControlId::Puls_GameA);
    compose();
    const RgbImage once = screen_;
    const RgbImage thrice = chompalot::compose(states_, pictures_, 3);
    ASSERT_EQ(thrice.width, TForm1::Width * 3);
    ASSERT_EQ(thrice.height, TForm1::Height * 3);
    // Whole-number division maps each square to its source: columns 3, 4 and 5 all compare with
    // column 1.
    for (int y = 0; y < thrice.height; ++y)
        for (int x = 0; x < thrice.width; ++x)
            ASSERT_EQ(thrice.at(x, y), once.at(x / 3, y / 3)) << x << "," << y;

    RgbImage drawn(button.width * 3, button.height * 3, kBody);
    // Pixel (4, 1) lies inside the square that source pixel (1, 0) would fill. Enlarging gives a
    // square one colour, so a single odd pixel there proves that the drawn picture was used.
    drawn.set(4, 1, kOverlay);
    pictures_.setDrawnAt("Puls_GameA", 3, drawn);
    const RgbImage redrawn = chompalot::compose(states_, pictures_, 3);
    EXPECT_EQ(redrawn.at(button.left * 3 + 4, button.top * 3 + 1), kOverlay);
    // The same square again: enlarging the overlay would have made this pixel white.
    EXPECT_EQ(redrawn.at(button.left * 3 + 3, button.top * 3), kBody);
    // The segment has no drawing of its own at this zoom and is still enlarged: (2, 2) falls in
    // the square of its inked pixel (0, 0).
    EXPECT_EQ(redrawn.at(nota.left * 3 + 2, nota.top * 3 + 2), kBlack);
    // A drawing held for zoom 3 does not serve zoom 2. Column 3 there comes from source column 1,
    // the white pixel of the overlay.
    EXPECT_EQ(chompalot::compose(states_, pictures_, 2).at(button.left * 2 + 3, button.top * 2), kWhite);
}

} // namespace
} // namespace chompalot
