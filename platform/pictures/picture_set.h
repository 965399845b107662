#pragma once

#include "device/controls.h"
#include "platform/pictures/image.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/outline.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace chompalot {

// The launcher's photograph of the device and the About box's picture.
inline constexpr int kPiccinaWidth = 167, kPiccinaHeight = 122;
inline constexpr int kFotoWidth = 252, kFotoHeight = 84;

// Where the stored files come from: a name such as "Im_Base.jpg" or
// "outline.bin" to its bytes, empty when there is no such file.
using AssetLookup = std::function<std::span<const uint8_t>(std::string_view)>;

// Every picture stored with the windows, decoded once, and the device
// window's outline. A control's picture is a photograph, a 1-bit picture or
// nothing.
class PictureSet {
public:
    using Picture = std::variant<std::monostate, RgbImage, OneBitPicture>;

    PictureSet() = default; // every picture empty, no outline

    // Decodes each control's stored picture ("<Name>.jpg" for a photograph,
    // "<Name>.bmp" for a 1-bit picture), "Im_Piccina.jpg", "Im_Foto.jpg" and
    // "outline.bin". A file that is missing, damaged or not of its control's
    // size is left empty and reported as one line on `problems`.
    static PictureSet decode(const AssetLookup& lookup, std::ostream& problems);

    // nullptr unless the control holds a non-empty picture of that kind.
    const RgbImage* photo(ControlId id) const;
    const OneBitPicture* oneBit(ControlId id) const;

    const RgbImage& piccina() const { return piccina_; }
    const RgbImage& foto() const { return foto_; }
    const Outline& outline() const { return outline_; }

    void setPicture(ControlId id, Picture picture) { pictures_[index(id)] = std::move(picture); }
    void setOutline(Outline outline) { outline_ = std::move(outline); }

    // A photograph ("Im_Base", "Im_Piccina", ...) drawn anew at `zoom` times
    // its size; nullptr when the set holds none, and the 1× one is scaled.
    const RgbImage* drawnAt(std::string_view name, int zoom) const;
    void setDrawnAt(std::string_view name, int zoom, RgbImage photo);
    // Takes in every control's photograph drawn anew at `zoom` that the stored
    // files hold, for painting the window at that zoom as the program does.
    void decodeDrawnAt(const AssetLookup& lookup, std::ostream& problems, int zoom);

private:
    std::array<Picture, kControlCount> pictures_;
    RgbImage piccina_;
    RgbImage foto_;
    Outline outline_;
    std::map<std::pair<std::string, int>, RgbImage> drawnAt_;
};

// The pictures built into the program, decoded on the first call; problems
// go to standard error.
const PictureSet& embeddedPictures();

// A control's picture as the device window keeps it: a photograph in 32-bit
// pixels, a 1-bit picture or nothing.
using DevicePicture = std::variant<std::monostate, Rgb32Image, OneBitPicture>;

// Where the windows take their pictures from: each window asks for its own
// when it first needs them, one at a time, and gets them in the form it
// paints (a stored photograph decoded straight into 32-bit pixels), so that
// nothing is decoded before it is needed nor kept twice.
class PictureSource {
public:
    // Decodes from the stored files at each request; problems go to `problems`.
    PictureSource(AssetLookup lookup, std::ostream& problems);
    // Hands out copies of a set already decoded, which outlives the source;
    // implicit, so that a decoded set serves wherever a source does.
    PictureSource(const PictureSet& decoded);

    Rgb32Image piccina() const;
    Rgb32Image foto() const;
    DevicePicture picture(ControlId id) const;
    // The device window's outline.
    Outline outline() const;
    // A photograph drawn anew at `zoom` times its width × height (see
    // PictureSet::drawnAt); empty when there is none.
    Rgb32Image drawnAt(std::string_view name, int width, int height, int zoom) const;
    // The rows [first, end) of control `id`'s photograph, or of the one drawn
    // anew at `zoom` when zoom > 1, handed to `sink` in 32-bit pixels, decoded
    // anew at each call and never whole (see decode_jpeg_rgb32_rows); false
    // when there is no such photograph of its size, and then nothing is reported.
    bool photoRows(ControlId id, int zoom, int first, int end, const Rgb32RowSink& sink) const;

private:
    AssetLookup lookup_;
    std::ostream* problems_ = nullptr;
    const PictureSet* decoded_ = nullptr;
};

// The pictures built into the program, decoded at each request; problems go
// to standard error.
PictureSource embeddedPictureSource();

} // namespace chompalot
