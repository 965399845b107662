#include "platform/pictures/picture_set.h"

#include "platform/pictures/bmp.h"
#include "platform/pictures/embedded.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/picture_names.h"

#include <iostream>
#include <string>

namespace chompalot {

namespace {

// The decoded picture when it is sound and of the expected size; otherwise
// one line on `problems` and nullopt.
template <typename Image, typename Decoder>
std::optional<Image> load(const AssetLookup& lookup, const std::string& file, int width, int height,
                          Decoder decoder, std::ostream& problems)
{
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
    if (image->width != width || image->height != height) {
        problems << "picture " << file << ": " << image->width << " x " << image->height << " pixels, expected "
                 << width << " x " << height << "\n";
        return std::nullopt;
    }
    return image;
}

std::optional<RgbImage> loadPhoto(const AssetLookup& lookup, const std::string& file, int width, int height,
                                  std::ostream& problems)
{
    return load<RgbImage>(lookup, file, width, height, decode_jpeg, problems);
}

std::optional<OneBitPicture> loadOneBit(const AssetLookup& lookup, const std::string& file, int width, int height,
                                        std::ostream& problems)
{
    return load<OneBitPicture>(lookup, file, width, height, read_bmp, problems);
}

} // namespace

void PictureSet::decodeControls(const AssetLookup& lookup, std::ostream& problems)
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlInfo& info = controlInfo(controlAt(i));
        const std::string name(info.name);
        const int w = info.rect.width;
        const int h = info.rect.height;
        switch (info.storedPicture) {
        case PictureKind::None: break;
        case PictureKind::Photo:
            if (auto photo = loadPhoto(lookup, name + ".jpg", w, h, problems))
                pictures_[i] = std::move(*photo);
            break;
        case PictureKind::OneBit:
            if (auto picture = loadOneBit(lookup, name + ".bmp", w, h, problems))
                pictures_[i] = std::move(*picture);
            break;
        }
    }
}

void PictureSet::decodeOutline(const AssetLookup& lookup, std::ostream& problems)
{
    const std::span<const uint8_t> outline = lookup("outline.bin");
    std::string why;
    if (outline.empty())
        problems << "outline outline.bin: missing\n";
    else if (auto read = read_outline(outline, &why))
        outline_ = std::move(*read);
    else
        problems << "outline outline.bin: damaged (" << why << ")\n";
}

RgbImage PictureSet::decodePiccina(const AssetLookup& lookup, std::ostream& problems)
{
    return loadPhoto(lookup, "Im_Piccina.jpg", kPiccinaWidth, kPiccinaHeight, problems).value_or(RgbImage());
}

RgbImage PictureSet::decodeFoto(const AssetLookup& lookup, std::ostream& problems)
{
    return loadPhoto(lookup, "Im_Foto.jpg", kFotoWidth, kFotoHeight, problems).value_or(RgbImage());
}

const RgbImage* PictureSet::drawnAt(std::string_view name, int zoom) const
{
    const auto found = drawnAt_.find(std::pair<std::string, int>(name, zoom));
    return found == drawnAt_.end() || found->second.empty() ? nullptr : &found->second;
}

void PictureSet::setDrawnAt(std::string_view name, int zoom, RgbImage photo)
{
    drawnAt_[{std::string(name), zoom}] = std::move(photo);
}

RgbImage PictureSet::decodeDrawnAt(const AssetLookup& lookup, std::ostream& problems, std::string_view name, int width,
                                   int height, int zoom)
{
    const std::string file = drawnAtName(name, zoom) + ".jpg";
    if (lookup(file).empty())
        return {};
    return loadPhoto(lookup, file, width * zoom, height * zoom, problems).value_or(RgbImage());
}

void PictureSet::decodeDrawnAt(const AssetLookup& lookup, std::ostream& problems, int zoom)
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlInfo& info = controlInfo(controlAt(i));
        if (info.storedPicture != PictureKind::Photo)
            continue;
        RgbImage drawn = decodeDrawnAt(lookup, problems, info.name, info.rect.width, info.rect.height, zoom);
        if (!drawn.empty())
            setDrawnAt(info.name, zoom, std::move(drawn));
    }
}

PictureSet PictureSet::decode(const AssetLookup& lookup, std::ostream& problems)
{
    PictureSet set;
    set.decodeControls(lookup, problems);
    set.piccina_ = decodePiccina(lookup, problems);
    set.foto_ = decodeFoto(lookup, problems);
    set.decodeOutline(lookup, problems);
    return set;
}

PictureSet PictureSet::decodeDevice(const AssetLookup& lookup, std::ostream& problems)
{
    PictureSet set;
    set.decodeControls(lookup, problems);
    set.decodeOutline(lookup, problems);
    return set;
}

const RgbImage* PictureSet::photo(ControlId id) const
{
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
    static const PictureSet set = PictureSet::decode(embedded_asset, std::cerr);
    return set;
}

PictureSource::PictureSource(AssetLookup lookup, std::ostream& problems) : lookup_(std::move(lookup)), problems_(&problems) {}

PictureSource::PictureSource(const PictureSet& decoded) : decoded_(&decoded) {}

RgbImage PictureSource::piccina() const
{
    return decoded_ ? decoded_->piccina() : PictureSet::decodePiccina(lookup_, *problems_);
}

RgbImage PictureSource::foto() const { return decoded_ ? decoded_->foto() : PictureSet::decodeFoto(lookup_, *problems_); }

RgbImage PictureSource::drawnAt(std::string_view name, int width, int height, int zoom) const
{
    if (!decoded_)
        return PictureSet::decodeDrawnAt(lookup_, *problems_, name, width, height, zoom);
    const RgbImage* photo = decoded_->drawnAt(name, zoom);
    return photo ? *photo : RgbImage();
}

PictureSet PictureSource::device() const
{
    if (!decoded_)
        return PictureSet::decodeDevice(lookup_, *problems_);
    PictureSet set;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        if (const RgbImage* photo = decoded_->photo(id))
            set.setPicture(id, *photo);
        else if (const OneBitPicture* picture = decoded_->oneBit(id))
            set.setPicture(id, *picture);
    }
    set.setOutline(decoded_->outline());
    return set;
}

PictureSource embeddedPictureSource() { return {embedded_asset, std::cerr}; }

} // namespace chompalot
