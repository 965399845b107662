/*
 * Converts the stored pictures to 32-bit Qt images once, when DevicePictures is built, so that
 * imageFor only picks one of them.
 */
#include "shell/qt/qt_pictures.h"

namespace chompalot {

QImage toQImage(const RgbImage& photo)
{
    if (photo.empty())
        return {};
    // Wraps the photo's bytes without copying them; lines follow each other without padding, so a
    // width of 50 makes 150 bytes a line. The conversion below then gives an image with its own
    // pixels.
    const QImage wrapped(photo.pixels.data(), photo.width, photo.height, photo.width * 3, QImage::Format_RGB888);
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

namespace {

QImage oneBitImage(const OneBitPicture& picture, QImage::Format format, QRgb ink, QRgb paper)
{
    QImage image(picture.width, picture.height, format);
    for (int y = 0; y < picture.height; ++y) {
        // Writing whole QRgb values needs a format of 32 bits a pixel, as both callers pass.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            row[x] = picture.inkAt(x, y) ? ink : paper;
    }
    return image;
}

} // namespace

DevicePictures::DevicePictures(const PictureSet& pictures)
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        Forms& forms = forms_[i];
        if (const RgbImage* photo = pictures.photo(id)) {
            forms.photo = toQImage(*photo);
        } else if (const OneBitPicture* picture = pictures.oneBit(id)) {
            forms.ink = oneBitImage(*picture, QImage::Format_ARGB32_Premultiplied, qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 0));
            forms.inkOnWhite = oneBitImage(*picture, QImage::Format_RGB32, qRgb(0, 0, 0), qRgb(255, 255, 255));
        }
    }
}

const QImage* DevicePictures::imageFor(ControlId source, bool transparent) const
{
    const Forms& forms = forms_[index(source)];
    // A photo is used whatever `transparent` says. The pointer leads into forms_, so it lasts no
    // longer than this object.
    const QImage& image = !forms.photo.isNull() ? forms.photo : transparent ? forms.ink : forms.inkOnWhite;
    return image.isNull() ? nullptr : &image;
}

} // namespace chompalot
