/*
 * Looks up stored files by name, decodes them, checks their size and hands them out as images,
 * with a bad file becoming an empty picture. PictureSet::decode does this for the whole set at
 * once. A PictureSource either decodes one file per request or, when it was built over a
 * PictureSet, converts that set's pictures; whether decoded_ is null decides which. Both share the
 * same loading templates, whose Photo parameter picks the pixel form and with it the decoder.
 * Failures are written to the problems stream, except in photoRows, which only returns false.
 */
#include "platform/pictures/picture_set.h"

#include "platform/pictures/bmp.h"
#include "platform/pictures/embedded.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/picture_names.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <type_traits>

namespace chompalot {

namespace {

// The decoded picture when it is sound and of the expected size; otherwise
// one line on `problems` and nullopt.
template <typename Image, typename Decoder>
std::optional<Image> load(const AssetLookup& lookup, const std::string& file, int width, int height,
                          Decoder decoder, std::ostream& problems)
{
    // An empty span is how a lookup says there is no such file, so a file of zero length is
    // reported as missing too, not as damaged.
    const std::span<const uint8_t> bytes = lookup(file);
    if (bytes.empty()) {
        problems << "picture " << file << ": missing\n";
        return std::nullopt;
    }
    std::string why;
    std::optional<Image> image = decoder(bytes, &why);
    if (!image) {
        problems << "picture " << file << ": damaged (" << why << ")\n";
        return std::nullopt;
    }
    // Callers lay pictures out by the expected size, so a sound file of another size is refused
    // here instead of being scaled or cropped.
    if (image->width != width || image->height != height) {
        problems << "picture " << file << ": " << image->width << " x " << image->height << " pixels, expected "
                 << width << " x " << height << "\n";
        return std::nullopt;
    }
    return image;
}

// The pixels that the build decoded the photograph FILE ("<name>.jpg") into,
// "<name>.rgb32" (see photo_pixels.cpp), when they are there and of its size.
std::optional<Rgb32Image> predecoded(const AssetLookup& lookup, const std::string& file, int width, int height)
{
    const std::span<const uint8_t> bytes = lookup(file.substr(0, file.rfind('.')) + ".rgb32");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The file has no header, so its length is the only check on its size: 252 x 84 pixels need
    // exactly 84672 bytes. A mismatch is not reported, because the caller then falls back to the
    // JPEG.
    if (bytes.empty() || bytes.size() != count * sizeof(uint32_t))
        return std::nullopt;
    Rgb32Image photo;
    photo.width = width;
    photo.height = height;
    photo.pixels.resize(count);
    // The bytes are copied, not viewed in place, since a byte span promises no alignment for
    // uint32_t. No byte swapping is done, so the file has to come from a machine of the same byte
    // order.
    std::memcpy(photo.pixels.data(), bytes.data(), bytes.size());
    return photo;
}

// A photograph in the form Photo (RgbImage or Rgb32Image), decoded straight
// into it, or taken as the build decoded it; empty when it is missing,
// damaged or of another size.
template <typename Photo>
Photo loadPhoto(const AssetLookup& lookup, const std::string& file, int width, int height, std::ostream& problems)
{
    if constexpr (std::is_same_v<Photo, RgbImage>) {
        return load<Photo>(lookup, file, width, height, decode_jpeg, problems).value_or(Photo());
    } else {
        // When the predecoded pixels fit, the .jpg is never looked up, so damage in it goes
        // unreported on this path. The RgbImage branch above reads the .jpg every time.
        if (std::optional<Rgb32Image> photo = predecoded(lookup, file, width, height))
            return std::move(*photo);
        return load<Photo>(lookup, file, width, height, decode_jpeg_rgb32, problems).value_or(Photo());
    }
}

// A control's stored picture, its photograph in the form Photo.
template <typename Photo>
std::variant<std::monostate, Photo, OneBitPicture> controlPicture(const AssetLookup& lookup, ControlId id,
                                                                  std::ostream& problems)
{
    const ControlInfo& info = controlInfo(id);
    const std::string name(info.name);
    const int w = info.rect.width;
    const int h = info.rect.height;
    switch (info.storedPicture) {
    case PictureKind::None: break;
    case PictureKind::Photo:
        // An empty photo leaves the switch and yields monostate, so a failed load looks the same
        // as a control without a picture.
        if (Photo photo = loadPhoto<Photo>(lookup, name + ".jpg", w, h, problems); !photo.empty())
            return photo;
        break;
    case PictureKind::OneBit:
        if (auto picture = load<OneBitPicture>(lookup, name + ".bmp", w, h, read_bmp, problems))
            return std::move(*picture);
        break;
    }
    return {};
}

Outline loadOutline(const AssetLookup& lookup, std::ostream& problems)
{
    const std::span<const uint8_t> outline = lookup("outline.bin");
    std::string why;
    if (outline.empty())
        problems << "outline outline.bin: missing\n";
    else if (auto read = read_outline(outline, &why))
        return std::move(*read);
    else
        problems << "outline outline.bin: damaged (" << why << ")\n";
    return {};
}

template <typename Photo> Photo loadPiccina(const AssetLookup& lookup, std::ostream& problems)
{
    return loadPhoto<Photo>(lookup, "Im_Piccina.jpg", kPiccinaWidth, kPiccinaHeight, problems);
}

template <typename Photo> Photo loadFoto(const AssetLookup& lookup, std::ostream& problems)
{
    return loadPhoto<Photo>(lookup, "Im_Foto.jpg", kFotoWidth, kFotoHeight, problems);
}

// The file drawnAtName(name, zoom) + ".jpg" of `zoom` times width × height;
// empty when there is no such file, and when it is damaged or of another size
// (then reported).
template <typename Photo>
Photo loadDrawnAt(const AssetLookup& lookup, std::ostream& problems, std::string_view name, int width, int height,
                  int zoom)
{
    const std::string file = drawnAtName(name, zoom) + ".jpg";
    if (lookup(file).empty())
        return {};
    return loadPhoto<Photo>(lookup, file, width * zoom, height * zoom, problems);
}

} // namespace

// The pointer leads into the map, so adding other names or zooms leaves it valid, but setting the
// same name and zoom again replaces the image behind it.
const RgbImage* PictureSet::drawnAt(std::string_view name, int zoom) const
{
    const auto found = drawnAt_.find(std::pair<std::string, int>(name, zoom));
    return found == drawnAt_.end() || found->second.empty() ? nullptr : &found->second;
}

void PictureSet::setDrawnAt(std::string_view name, int zoom, RgbImage photo)
{
    drawnAt_[{std::string(name), zoom}] = std::move(photo);
}

void PictureSet::decodeDrawnAt(const AssetLookup& lookup, std::ostream& problems, int zoom)
{
    // Walks the controls alone, so the launcher's and the About box's photographs are not taken in
    // here; they get an entry only through setDrawnAt.
    for (int i = 0; i < kControlCount; ++i) {
        const ControlInfo& info = controlInfo(controlAt(i));
        if (info.storedPicture != PictureKind::Photo)
            continue;
        RgbImage drawn = loadDrawnAt<RgbImage>(lookup, problems, info.name, info.rect.width, info.rect.height, zoom);
        if (!drawn.empty())
            setDrawnAt(info.name, zoom, std::move(drawn));
    }
}

PictureSet PictureSet::decode(const AssetLookup& lookup, std::ostream& problems)
{
    // pictures_ is filled by position i but read through index(id), so controlAt and index must
    // stay inverses of each other.
    PictureSet set;
    for (int i = 0; i < kControlCount; ++i)
        set.pictures_[i] = controlPicture<RgbImage>(lookup, controlAt(i), problems);
    set.piccina_ = loadPiccina<RgbImage>(lookup, problems);
    set.foto_ = loadFoto<RgbImage>(lookup, problems);
    set.outline_ = loadOutline(lookup, problems);
    return set;
}

const RgbImage* PictureSet::photo(ControlId id) const
{
    // get_if gives null when the control holds another kind. The empty test is still needed
    // because setPicture can store an empty image.
    const auto* image = std::get_if<RgbImage>(&pictures_[index(id)]);
    return image && !image->empty() ? image : nullptr;
}

const OneBitPicture* PictureSet::oneBit(ControlId id) const
{
    const auto* picture = std::get_if<OneBitPicture>(&pictures_[index(id)]);
    return picture && !picture->empty() ? picture : nullptr;
}

const PictureSet& embeddedPictures()
{
    // A function-local static is initialised once even with several threads calling, so each
    // problem is printed a single time.
    static const PictureSet set = PictureSet::decode(embedded_asset, std::cerr);
    return set;
}

// Only the stream's address is kept, so the stream must live as long as this source and its
// copies.
PictureSource::PictureSource(AssetLookup lookup, std::ostream& problems) : lookup_(std::move(lookup)), problems_(&problems) {}

// lookup_ and problems_ stay unset here. Every method therefore has to test decoded_ before using
// them, as calling an empty std::function throws.
PictureSource::PictureSource(const PictureSet& decoded) : decoded_(&decoded) {}

namespace {

Rgb32Image rgb32Of(const RgbImage* photo) { return photo ? Rgb32Image(*photo) : Rgb32Image(); }

} // namespace

Rgb32Image PictureSource::piccina() const
{
    return decoded_ ? rgb32Of(&decoded_->piccina()) : loadPiccina<Rgb32Image>(lookup_, *problems_);
}

Rgb32Image PictureSource::foto() const
{
    return decoded_ ? rgb32Of(&decoded_->foto()) : loadFoto<Rgb32Image>(lookup_, *problems_);
}

DevicePicture PictureSource::picture(ControlId id) const
{
    if (!decoded_)
        return controlPicture<Rgb32Image>(lookup_, id, *problems_);
    if (const RgbImage* photo = decoded_->photo(id))
        return Rgb32Image(*photo);
    if (const OneBitPicture* picture = decoded_->oneBit(id))
        return *picture;
    return {};
}

Outline PictureSource::outline() const { return decoded_ ? decoded_->outline() : loadOutline(lookup_, *problems_); }

// Width and height serve only to check a stored file. A decoded set returns what it holds under
// that name and zoom, whatever its size.
Rgb32Image PictureSource::drawnAt(std::string_view name, int width, int height, int zoom) const
{
    if (!decoded_)
        return loadDrawnAt<Rgb32Image>(lookup_, *problems_, name, width, height, zoom);
    return rgb32Of(decoded_->drawnAt(name, zoom));
}

bool PictureSource::photoRows(ControlId id, int zoom, int first, int end, const Rgb32RowSink& sink) const
{
    const ControlInfo& info = controlInfo(id);
    const int width = info.rect.width * zoom;
    const int height = info.rect.height * zoom;
    if (!decoded_) {
        if (info.storedPicture != PictureKind::Photo)
            return false;
        const std::string file = (zoom > 1 ? drawnAtName(info.name, zoom) : std::string(info.name)) + ".jpg";
        return decode_jpeg_rgb32_rows(lookup_(file), width, height, first, end, sink);
    }
    const RgbImage* photo = zoom > 1 ? decoded_->drawnAt(info.name, zoom) : decoded_->photo(id);
    // Besides refusing a wrong size, this keeps x and y below within the photograph.
    if (!photo || photo->width != width || photo->height != height)
        return false;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    // The range is clipped to the photograph: with a height of 84, rows -5 to 200 give 0 to 83. A
    // range that misses it altogether calls the sink for no row and still returns true.
    for (int y = std::max(first, 0); y < std::min(end, height); ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = rgb32(photo->at(x, y));
        sink(y, row);
    }
    return true;
}

PictureSource embeddedPictureSource() { return {embedded_asset, std::cerr}; }

} // namespace chompalot
