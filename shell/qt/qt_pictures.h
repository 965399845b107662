#pragma once

#include <QImage>
#include <array>

#include "device/controls.h"
#include "shell/pictures/picture_set.h"

namespace chompalot {

// A photograph as Qt draws it fastest; empty stays empty.
QImage toQImage(const RgbImage& photo);

// Every control's stored picture, kept once, in the form the device window
// draws: a photograph as it is, a 1-bit picture as black ink on nothing
// (premultiplied, so that it is copied, not converted, at each paint; an
// opaque control lays its white paper under it).
class DevicePictures {
public:
    explicit DevicePictures(const PictureSet& pictures);

    // The image a control draws when it holds the picture of `source`; null
    // when that picture is empty.
    const QImage* imageFor(ControlId source) const;
    // Whether that picture is ink alone, with no paper of its own.
    bool isInk(ControlId source) const { return ink_[index(source)]; }

private:
    std::array<QImage, kControlCount> images_;
    std::array<bool, kControlCount> ink_{};
};

} // namespace chompalot
