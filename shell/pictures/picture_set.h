#pragma once

#include "device/controls.h"
#include "shell/pictures/image.h"
#include "shell/pictures/outline.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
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

private:
    std::array<Picture, kControlCount> pictures_;
    RgbImage piccina_;
    RgbImage foto_;
    Outline outline_;
};

// The pictures built into the program, decoded on the first call; problems
// go to standard error.
const PictureSet& embeddedPictures();

} // namespace chompalot
