/*
 * Builds sample screens from the finished art and writes them as PNG files. writePreviews fills a
 * ControlTable for each sample, compose turns a table and the pictures into one device-sized
 * image, and writeBoth saves that image twice by way of enlarged and writePng. The tables are
 * chained by copying, so a picture assigned for one sample carries over into the next unless it is
 * replaced there.
 */
#include "tools/assetgen/preview.h"

#include "tools/assetgen/writers.h"

namespace chompalot::assetgen {

namespace {

// Paints the controls in index order over a copy of the photograph, so a later control covers an
// earlier one where they overlap. A control that is hidden or has no picture leaves what lies
// beneath it untouched.
Image compose(const DevicePictures& pictures, const ControlTable& table)
{
    Image out = pictures.photo;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        const ControlInfo& info = controlInfo(id);
        const auto source = table.picture(id);
        if (!table.visible(id) || !source)
            continue;
        const Rect& r = info.rect;
        if (controlInfo(*source).storedPicture == PictureKind::Photo) {
            // The copy already holds the base, and painting it from the bright photograph would
            // lose the pressed buttons.
            if (*source == ControlId::Im_Base)
                continue;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    out.at(r.left + x, r.top + y) = pictures.brightPhoto.at(r.left + x, r.top + y);
            continue;
        }
        // The area comes from the control shown but the bits from its source, which may be another
        // control, as when Im_Miss2 borrows from Im_Miss1. Pixels beyond a smaller source read as
        // no ink, and a source absent from the map makes at() throw.
        const Bitmap& bits = pictures.oneBit.at(*source);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                if (bits.ink(x, y))
                    out.at(r.left + x, r.top + y) = {20, 24, 20};
                else if (!info.transparent)
                    out.at(r.left + x, r.top + y) = {255, 255, 255};
            }
    }
    return out;
}

// Repeats each source pixel as a square block: with factor 5, output columns 0 to 4 read column
// left and column 5 reads left + 1. The rectangle must lie inside the picture, because Image::at
// checks no bounds.
Image enlarged(const Image& picture, int left, int top, int width, int height, int factor)
{
    Image out(width * factor, height * factor, {});
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.at(x, y) = picture.at(left + x / factor, top + y / factor);
    return out;
}

void writePng(const std::filesystem::path& path, const Image& picture)
{
    const std::vector<uint8_t> rgb = picture.rgb8();
    writeFile(path, encodePng(picture.width(), picture.height(), 3, rgb));
}

void writeBoth(const std::filesystem::path& folder, const std::string& name, const Image& screen)
{
    const Rect lcd = controlInfo(ControlId::Im_BaseTop).rect;
    writePng(folder / (name + ".png"), enlarged(screen, 0, 0, screen.width(), screen.height(), 2));
    writePng(folder / (name + "-screen.png"), enlarged(screen, lcd.left, lcd.top, lcd.width, lcd.height, 5));
}

void show(ControlTable& table, std::initializer_list<ControlId> ids)
{
    for (ControlId id : ids)
        table.setVisible(id, true);
}

} // namespace

void writePreviews(const std::filesystem::path& folder, const DevicePictures& pictures)
{
    ControlTable powerOn;
    for (ControlId pos : {ControlId::Im_NumPos1, ControlId::Im_NumPos2, ControlId::Im_NumPos3, ControlId::Im_NumPos4})
        powerOn.setPicture(pos, ControlId::Im_Num8);
    powerOn.setPicture(ControlId::Im_NumPos5, ControlId::Im_Num8S);
    powerOn.setPicture(ControlId::Im_Miss2, ControlId::Im_Miss1);
    powerOn.setPicture(ControlId::Im_Miss3, ControlId::Im_Miss1);
    writeBoth(folder, "power-on", compose(pictures, powerOn));

    // Game A at 120 points with one miss: the enemy bites the middle tooth,
    // the tongue guards the right lane and a shot climbs the left one.
    ControlTable game = powerOn;
    // Darkens the whole index range, both ends included, so that the list below decides which of
    // its controls are lit.
    for (int i = index(ControlId::Im_GameA); i <= index(ControlId::Im_Sparo3D); ++i)
        game.setVisible(controlAt(i), false);
    // Without a picture compose skips a position even when it is visible, so the five positions
    // read blank, 1, 2, 0, blank.
    game.setPicture(ControlId::Im_NumPos1, std::nullopt);
    game.setPicture(ControlId::Im_NumPos2, ControlId::Im_Num1);
    game.setPicture(ControlId::Im_NumPos3, ControlId::Im_Num2);
    game.setPicture(ControlId::Im_NumPos4, ControlId::Im_Num0);
    game.setPicture(ControlId::Im_NumPos5, std::nullopt);
    show(game, {ControlId::Im_GameA, ControlId::Im_NumPos1, ControlId::Im_NumPos2, ControlId::Im_NumPos3,
                ControlId::Im_NumPos4, ControlId::Im_NumPos5, ControlId::Im_Miss1, ControlId::Im_Dente1C,
                ControlId::Im_Dente1B, ControlId::Im_Dente1A, ControlId::Im_Dente2C, ControlId::Im_Dente3C,
                ControlId::Im_Dente3B, ControlId::Im_Nemico2A, ControlId::Im_Nemico2C, ControlId::Im_Occhio1,
                ControlId::Im_Occhio2, ControlId::Im_Lingua3, ControlId::Im_Omino1, ControlId::Im_Sparo1C});
    writeBoth(folder, "game", compose(pictures, game));

    // What the game view leaves dark: the crying eye with the far tears, a
    // second miss, the outer lanes' enemies with their jaws shut, the figure
    // and the tongue in other lanes, a shot at its top step and some of the
    // clock's labels.
    ControlTable others = game;
    for (ControlId id : {ControlId::Im_Occhio2, ControlId::Im_Nemico2A, ControlId::Im_Nemico2C, ControlId::Im_Sparo1C})
        others.setVisible(id, false);
    // Im_Miss2 needs no picture here, since the one set for the power-on table has survived both
    // copies.
    show(others, {ControlId::Im_Occhio3, ControlId::Im_Lacrime2, ControlId::Im_Miss2, ControlId::Im_Nemico1A,
                ControlId::Im_Nemico1B, ControlId::Im_Nemico3A, ControlId::Im_Nemico3B, ControlId::Im_Omino2,
                ControlId::Im_Lingua1, ControlId::Im_Sparo2D, ControlId::Im_Time1, ControlId::Im_Alarm,
                ControlId::Im_Chrono, ControlId::Im_TimePM, ControlId::Im_Nota});
    writeBoth(folder, "others", compose(pictures, others));
}

} // namespace chompalot::assetgen
