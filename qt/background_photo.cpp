/*
 * Paints parts of a photograph from kept rectangles where they cover the request, and otherwise
 * from rows decoded on demand. The constructor settles whether rows come drawn at the zoom or
 * enlarged from the 1× photograph, and later draws follow that choice through drawn_. Both
 * keepPieces and draw get their pixels from rows, which delivers them in zoomed coordinates
 * whichever way they were made.
 */
#include "qt/background_photo.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace chompalot {

namespace {

// The rows a paint outside the kept pieces decodes at a time.
constexpr int kBandRows = 16;

} // namespace

BackgroundPhoto::BackgroundPhoto(const PictureSource& source, ControlId id, int zoom, const std::vector<QRect>& over)
    : source_(source), id_(id), zoom_(zoom)
{
    const Rect& rect = controlInfo(id).rect;
    // Decoded to its last row here, so that a damaged photograph drawn at the
    // zoom is found now and the scaled one taken, as with a whole decode.
    if (zoom > 1 && keepPieces(true, over)) {
        drawn_ = true;
    } else {
        // What is wrong with a photograph is reported by its whole decode.
        if (zoom > 1)
            source.drawnAt(controlInfo(id).name, rect.width, rect.height, zoom);
        if (!keepPieces(false, over)) {
            // The result is dropped, and size_ stays unset, so empty() is true and draw() paints
            // nothing.
            source.picture(id);
            return;
        }
    }
    size_ = QSize(rect.width, rect.height) * zoom;
}

// Runs through the rows even when no area is left to keep, because the result also tells the
// constructor whether this way of decoding works.
bool BackgroundPhoto::keepPieces(bool drawn, const std::vector<QRect>& over)
{
    const Rect& rect = controlInfo(id_).rect;
    const QRect whole(QPoint(), QSize(rect.width, rect.height) * zoom_);
    // The largest first, so that a piece inside another is not kept twice.
    std::vector<QRect> areas;
    // Clipping to the photograph keeps the row copy below within the row.
    for (const QRect& area : over)
        areas.push_back(area & whole);
    std::stable_sort(areas.begin(), areas.end(), [](const QRect& a, const QRect& b) {
        return a.width() * a.height() > b.width() * b.height();
    });
    pieces_.clear();
    kept_ = QRegion();
    for (const QRect& area : areas) {
        // A rectangle contains its equal, so duplicates are dropped too; pieces that merely
        // overlap are both kept.
        if (area.isEmpty() || std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return p.rect.contains(area); }))
            continue;
        pieces_.push_back({area, QImage(area.size(), QImage::Format_RGB32)});
        kept_ += area;
    }
    const bool ok = rows(drawn, 0, whole.height(), [this](int y, std::span<const uint32_t> row) {
        for (Piece& piece : pieces_) {
            if (y < piece.rect.top() || y > piece.rect.bottom())
                continue;
            std::memcpy(piece.image.scanLine(y - piece.rect.top()), row.data() + piece.rect.left(),
                        static_cast<size_t>(piece.rect.width()) * 4);
        }
    });
    // A decode that fails midway leaves pieces partly filled, so none may remain for draw() to
    // use.
    if (!ok) {
        pieces_.clear();
        kept_ = QRegion();
    }
    return ok;
}

bool BackgroundPhoto::rows(bool drawn, int first, int end, const Rgb32RowSink& sink) const
{
    if (drawn || zoom_ == 1)
        return source_.photoRows(id_, drawn ? zoom_ : 1, first, end, sink);
    std::vector<uint32_t> wide;
    // The end is rounded up and surplus rows are filtered out below: at zoom 3, rows 4 to 7 (end
    // 8) need source rows 1 and 2, which widen to 3 to 8, and 3 and 8 are skipped.
    return source_.photoRows(id_, 1, first / zoom_, (end + zoom_ - 1) / zoom_, [&](int y, std::span<const uint32_t> row) {
        wide.resize(row.size() * static_cast<size_t>(zoom_));
        for (size_t x = 0; x < row.size(); ++x)
            std::fill_n(wide.begin() + static_cast<std::ptrdiff_t>(x) * zoom_, zoom_, row[x]);
        for (int i = 0; i < zoom_; ++i) {
            const int wideY = y * zoom_ + i;
            if (wideY >= first && wideY < end)
                sink(wideY, wide);
        }
    });
}

void BackgroundPhoto::draw(QPainter& painter, QPoint at, QRect area) const
{
    area &= QRect(QPoint(), size_);
    if (area.isEmpty())
        return;
    // A repaint of a control that changed lies within one kept piece.
    for (const Piece& piece : pieces_)
        if (piece.rect.contains(area)) {
            painter.drawImage(at + area.topLeft(), piece.image, area.translated(-piece.rect.topLeft()));
            return;
        }
    // Several pieces together may cover the area. Where they overlap they hold the same pixels, so
    // painting a spot twice changes nothing.
    if (QRegion(area).subtracted(kept_).isEmpty()) {
        for (const Piece& piece : pieces_) {
            const QRect part = piece.rect & area;
            if (!part.isEmpty())
                painter.drawImage(at + part.topLeft(), piece.image, part.translated(-piece.rect.topLeft()));
        }
        return;
    }
    // One band is refilled down the area: 40 rows are painted as 16, 16 and 8.
    QImage band(area.width(), std::min(kBandRows, area.height()), QImage::Format_RGB32);
    int bandTop = area.top();
    const auto flush = [&](int rowsFilled) {
        painter.drawImage(at + QPoint(area.left(), bandTop), band, QRect(0, 0, area.width(), rowsFilled));
    };
    rows(drawn_, area.top(), area.bottom() + 1, [&](int y, std::span<const uint32_t> row) {
        std::memcpy(band.scanLine(y - bandTop), row.data() + area.left(), static_cast<size_t>(area.width()) * 4);
        // The second test paints a last band that is not full.
        if (y - bandTop + 1 == band.height() || y == area.bottom()) {
            flush(y - bandTop + 1);
            bandTop = y + 1;
        }
    });
}

} // namespace chompalot
