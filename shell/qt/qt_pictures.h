#pragma once

#include <QImage>
#include <array>

#include "device/controls.h"
#include "shell/pictures/picture_set.h"

namespace chompalot {

// A photograph as Qt draws it fastest; empty stays empty.
QImage toQImage(const RgbImage& photo);

// Every control's stored picture in the forms the device window draws:
// photographs as they are, and each 1-bit picture twice, as black ink on
// nothing for transparent controls and as black on white for opaque ones.
class DevicePictures {
public:
    explicit DevicePictures(const PictureSet& pictures);

    // The image a control draws when it holds the picture of `source`, with
    // the control's own transparent flag; null when that picture is empty.
    const QImage* imageFor(ControlId source, bool transparent) const;

private:
    struct Forms {
        QImage photo;
        QImage ink;
        QImage inkOnWhite;
    };
    std::array<Forms, kControlCount> forms_;
};

} // namespace chompalot
