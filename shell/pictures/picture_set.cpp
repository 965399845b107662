/*
 * Decodes the stored files into one set: first the pictures named by the control table, then the
 * two photographs with fixed names, then the outline. Bytes come by name through `lookup`, and a
 * picture must have exactly the size expected of it. A failure costs only its own entry and the
 * rest is still decoded, so callers of photo and oneBit must be ready for nullptr.
 */
#include "shell/pictures/picture_set.h"

#include "shell/pictures/bmp.h"
#include "shell/pictures/embedded.h"
#include "shell/pictures/jpeg.h"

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
    // The bytes are only borrowed from the lookup. A file of no length looks the same as one that
    // does not exist, and is reported as missing.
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
    // Nothing is scaled: an Im_Piccina.jpg of 166 x 122 is refused, because 167 x 122 is expected.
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

PictureSet PictureSet::decode(const AssetLookup& lookup, std::ostream& problems)
{
    PictureSet set;
    for (int i = 0; i < kControlCount; ++i) {
        // Pictures are stored here by position and read back by index(id), so controlAt and index
        // must stay each other's inverse.
        const ControlInfo& info = controlInfo(controlAt(i));
        const std::string name(info.name);
        const int w = info.rect.width;
        const int h = info.rect.height;
        // The kind decides both the file's extension and which alternative the variant holds.
        // After a failure the slot keeps its initial empty state, as it does for None.
        switch (info.storedPicture) {
        case PictureKind::None: break;
        case PictureKind::Photo:
            if (auto photo = loadPhoto(lookup, name + ".jpg", w, h, problems))
                set.pictures_[i] = std::move(*photo);
            break;
        case PictureKind::OneBit:
            if (auto picture = loadOneBit(lookup, name + ".bmp", w, h, problems))
                set.pictures_[i] = std::move(*picture);
            break;
        }
    }
    if (auto photo = loadPhoto(lookup, "Im_Piccina.jpg", kPiccinaWidth, kPiccinaHeight, problems))
        set.piccina_ = std::move(*photo);
    if (auto photo = loadPhoto(lookup, "Im_Foto.jpg", kFotoWidth, kFotoHeight, problems))
        set.foto_ = std::move(*photo);

    // The outline has no expected size to compare, so it does not go through load; missing and
    // damaged are told apart in the same way.
    const std::span<const uint8_t> outline = lookup("outline.bin");
    std::string why;
    if (outline.empty())
        problems << "outline outline.bin: missing\n";
    else if (auto read = read_outline(outline, &why))
        set.outline_ = std::move(*read);
    else
        problems << "outline outline.bin: damaged (" << why << ")\n";
    return set;
}

const RgbImage* PictureSet::photo(ControlId id) const
{
    // get_if gives nullptr when the slot holds the other kind or nothing. The second test is for a
    // picture without pixels, which setPicture lets in.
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
    // Built once, even if several threads make the first call together, and the reference stays
    // good until the program ends.
    static const PictureSet set = PictureSet::decode(embedded_asset, std::cerr);
    return set;
}

} // namespace chompalot
