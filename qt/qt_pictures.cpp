/*
 * Prepares one image per control at a given zoom and draws parts of them on request. Photographs
 * become colour images, one-bit pictures become black ink on a transparent ground, and the
 * background control is kept apart in an object that is told where the other controls lie. The
 * images are made once, in the constructor, for that zoom only.
 */
#include "qt/qt_pictures.h"

#include <QPainter>

#include "qt/zoomed.h"

namespace chompalot {

QImage toQImage(Rgb32Image photo)
{
    if (photo.empty())
        return {};
    // The image owns the pixels from here on and frees them with its last copy.
    auto* pixels = new std::vector<uint32_t>(std::move(photo.pixels));
    // Rows are packed at four bytes a pixel, so a width of 100 gives a stride of 400.
    return QImage(
        reinterpret_cast<uchar*>(pixels->data()), photo.width, photo.height, photo.width * 4, QImage::Format_RGB32,
        [](void* owned) { delete static_cast<std::vector<uint32_t>*>(owned); }, pixels);
}

QImage photoAtZoom(const PictureSource& source, std::string_view name, Rgb32Image photo, int zoom)
{
    if (zoom > 1) {
        // A picture drawn for this zoom is preferred; when the source has none, the 1× photograph
        // is enlarged instead.
        Rgb32Image drawn = source.drawnAt(name, photo.width, photo.height, zoom);
        if (!drawn.empty())
            return toQImage(std::move(drawn));
    }
    return scaledSharp(toQImage(std::move(photo)), zoom);
}

namespace {

QImage inkImage(const OneBitPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            row[x] = picture.inkAt(x, y) ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
    return image;
}

// The control under all the others, whose photograph is the device itself.
constexpr ControlId kBackground = ControlId::Im_Base;

} // namespace

DevicePictures::DevicePictures(const PictureSource& source, int zoom)
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        if (id == kBackground) {
            const QPoint origin = zoomed(controlInfo(id).rect, zoom).topLeft();
            std::vector<QRect> over;
            // The rectangles are moved to count from the background's own corner: with that at
            // (10, 20), a control at (30, 50) is passed as (20, 30).
            for (int j = 0; j < kControlCount; ++j)
                if (j != i)
                    over.push_back(zoomed(controlInfo(controlAt(j)).rect, zoom).translated(-origin));
            background_.emplace(source, id, zoom, over);
            continue;
        }
        DevicePicture picture = source.picture(id);
        if (auto* photo = std::get_if<Rgb32Image>(&picture); photo && !photo->empty()) {
            images_[i] = photoAtZoom(source, controlInfo(id).name, std::move(*photo), zoom);
        } else if (const auto* ink = std::get_if<OneBitPicture>(&picture); ink && !ink->empty()) {
            images_[i] = scaledSharp(inkImage(*ink), zoom);
            ink_[i] = true;
        }
    }
}

QSize DevicePictures::sizeOf(ControlId source) const
{
    if (source == kBackground && background_)
        return background_->size();
    // Filled by position in controlAt's order, so index must be its inverse.
    return images_[index(source)].size();
}

void DevicePictures::draw(QPainter& painter, ControlId source, QPoint at, const QRect& area) const
{
    if (source == kBackground && background_)
        background_->draw(painter, at, area);
    else
        painter.drawImage(at + area.topLeft(), images_[index(source)], area);
}

} // namespace chompalot
