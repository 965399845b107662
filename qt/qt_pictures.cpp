#include "qt/qt_pictures.h"

#include "qt/zoomed.h"

namespace chompalot {

QImage toQImage(const RgbImage& photo)
{
    if (photo.empty())
        return {};
    const QImage wrapped(photo.pixels.data(), photo.width, photo.height, photo.width * 3, QImage::Format_RGB888);
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

namespace {

// The photograph drawn anew where there is one, else each pixel of the 1×
// one a zoom × zoom square.
QImage photoOrScaled(const RgbImage& photo, const RgbImage& drawn, int zoom)
{
    return drawn.empty() ? scaledSharp(toQImage(photo), zoom) : toQImage(drawn);
}

} // namespace

QImage photoAtZoom(const PictureSource& source, std::string_view name, const RgbImage& photo, int zoom)
{
    return photoOrScaled(photo, zoom > 1 ? source.drawnAt(name, photo.width, photo.height, zoom) : RgbImage(), zoom);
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

} // namespace

DevicePictures::DevicePictures(const PictureSet& pictures, int zoom, const DrawnAt& drawnAt)
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        if (const RgbImage* photo = pictures.photo(id)) {
            images_[i] = photoOrScaled(*photo, zoom > 1 && drawnAt ? drawnAt(id) : RgbImage(), zoom);
        } else if (const OneBitPicture* picture = pictures.oneBit(id)) {
            images_[i] = scaledSharp(inkImage(*picture), zoom);
            ink_[i] = true;
        }
    }
}

const QImage* DevicePictures::imageFor(ControlId source) const
{
    const QImage& image = images_[index(source)];
    return image.isNull() ? nullptr : &image;
}

} // namespace chompalot
