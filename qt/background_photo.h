#pragma once

#include <QImage>
#include <QRegion>
#include <vector>

#include "device/controls.h"
#include "platform/pictures/picture_set.h"

class QPainter;

namespace chompalot {

// The photograph that lies under every other control, kept only where
// another control lies over it, the one place a repaint after the first
// needs it; for a paint anywhere else (the first, a new zoom, an exposure the
// backing store cannot serve) it is decoded again, a few rows at a time,
// straight into the painter, so that the whole of it is never in memory.
// Its pixels are those of the whole photograph at the zoom (see
// DevicePictures) wherever it is drawn from.
class BackgroundPhoto {
public:
    // `over`: the areas of the other controls, in the photograph's own pixels
    // at `zoom`. Empty when `source` has no photograph for `id`.
    BackgroundPhoto(const PictureSource& source, ControlId id, int zoom, const std::vector<QRect>& over);

    bool empty() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    // Draws `area` of the photograph (its own pixels) with the photograph's
    // top left at `at`.
    void draw(QPainter& painter, QPoint at, QRect area) const;

private:
    // Hands the rows [first, end) of the photograph at the zoom to `sink`:
    // those drawn anew at the zoom, or the 1× ones, each pixel a zoom × zoom
    // square. False when the source has no such photograph.
    bool rows(bool drawn, int first, int end, const Rgb32RowSink& sink) const;
    bool keepPieces(bool drawn, const std::vector<QRect>& over);

    struct Piece {
        QRect rect;
        QImage image;
    };
    PictureSource source_;
    ControlId id_;
    int zoom_;
    bool drawn_ = false;
    QSize size_;
    std::vector<Piece> pieces_;
    QRegion kept_;
};

} // namespace chompalot
