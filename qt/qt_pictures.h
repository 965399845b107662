#pragma once

#include <QImage>
#include <array>
#include <optional>

#include "device/controls.h"
#include "qt/background_photo.h"
#include "platform/pictures/picture_set.h"

namespace chompalot {

// A photograph as Qt draws it fastest, its pixels taken over as they are, not
// copied; empty stays empty.
QImage toQImage(Rgb32Image photo);

// The photograph `name` of the launcher or the About box at `zoom`: drawn
// anew at that size where `source` has it, else `photo` scaled, each pixel a
// zoom × zoom square.
QImage photoAtZoom(const PictureSource& source, std::string_view name, Rgb32Image photo, int zoom);

// Every control's stored picture, kept once, in the form the device window
// draws: a photograph as it is, a 1-bit picture as black ink on nothing
// (premultiplied, so that it is copied, not converted, at each paint; an
// opaque control lays its white paper under it). At zoom z each is z times
// larger: a photograph drawn anew at that size where `source` has one,
// else, like every 1-bit picture, each pixel a z × z square. The pictures are
// taken from `source` one at a time, each in its final form before the next;
// the photograph under all the others is kept only under them
// (BackgroundPhoto).
class DevicePictures {
public:
    explicit DevicePictures(const PictureSource& source, int zoom = 1);

    // The size of the picture of `source`; empty when that picture is empty.
    QSize sizeOf(ControlId source) const;
    // Whether that picture is ink alone, with no paper of its own.
    bool isInk(ControlId source) const { return ink_[index(source)]; }
    // Draws `area` of that picture (in its own pixels) with its top left at `at`.
    void draw(QPainter& painter, ControlId source, QPoint at, const QRect& area) const;

private:
    std::array<QImage, kControlCount> images_;
    std::array<bool, kControlCount> ink_{};
    std::optional<BackgroundPhoto> background_;
};

} // namespace chompalot
