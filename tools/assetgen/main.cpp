// chompalot-assetgen OUTDIR [PREVIEWDIR]
//
// Writes every asset of the device under OUTDIR: the photographs, also
// drawn at two to four times their size, and the one-bit segment pictures
// (pictures/), the window's outline (outline.bin),
// the buzzer's sounds (sound/) and the desktop icon at each size the icon
// theme asks for and as a scalable picture (icon/). The same run
// always writes the same bytes. With PREVIEWDIR it also writes pictures of
// the lit screen there, for checking the art by eye.

#include "device/controls.h"
#include "platform/pictures/picture_names.h"
#include "shell/zoom.h"
#include "tools/assetgen/art_checks.h"
#include "tools/assetgen/device_photo.h"
#include "tools/assetgen/icon.h"
#include "tools/assetgen/outline_drawing.h"
#include "tools/assetgen/preview.h"
#include "tools/assetgen/segment_art.h"
#include "tools/assetgen/small_pictures.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/writers.h"
#include "tools/jpeg_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace chompalot::assetgen {

namespace {

constexpr int kJpegQuality = 90;

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes)
    {
        writeFile(root_ / relative, bytes);
        std::printf("%8zu  %s\n", bytes.size(), relative.generic_string().c_str());
        ++files_;
    }

    void writeJpeg(const std::string& name, const Image& picture)
    {
        const std::vector<uint8_t> jpeg = encodeJpeg(picture.width(), picture.height(), picture.rgb8(), kJpegQuality);
        checkJpegKind(jpeg, picture.width(), picture.height(), name);
        write("pictures/" + name + ".jpg", jpeg);
    }

    int files() const { return files_; }

private:
    std::filesystem::path root_;
    int files_ = 0;
};

// The photographs at one zoom: the device with its buttons held and the
// button overlays cut from it with every button up, the launcher's and the
// About box's pictures. Zoomed, each is drawn anew at that many times its
// size and named as drawn at that zoom. Gives the device with buttons held and up.
std::pair<Image, Image> writePhotographs(AssetWriter& writer, const DeviceOutline& outline, Zoom zoom)
{
    const auto named = [&](std::string_view name) {
        return zoom.factor > 1 ? drawnAtName(name, zoom.factor) : std::string(name);
    };
    Image photo = devicePhoto(outline, true, zoom);
    Image bright = devicePhoto(outline, false, zoom);
    writer.writeJpeg(named("Im_Base"), photo);
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        const ControlInfo& info = controlInfo(id);
        if (info.storedPicture == PictureKind::Photo && id != ControlId::Im_Base) {
            const Rect& r = info.rect;
            writer.writeJpeg(named(info.name),
                             bright.crop(zoom.pixels(r.left), zoom.pixels(r.top), zoom.pixels(r.width),
                                         zoom.pixels(r.height)));
        }
    }
    writer.writeJpeg(named("Im_Piccina"), smallPhoto(bright, outline, zoom, 167, 122));
    writer.writeJpeg(named("Im_Foto"), aboutPicture(252, 84, zoom));
    return {std::move(photo), std::move(bright)};
}

int run(const std::filesystem::path& out, const std::filesystem::path* previews)
{
    AssetWriter writer(out);
    const DeviceOutline outline = DeviceOutline::make();
    writer.write("outline.bin", encodeRegion(outline));

    auto [photo, brightPhoto] = writePhotographs(writer, outline, {});
    DevicePictures pictures{std::move(photo), std::move(brightPhoto), {}};
    for (int zoom = kMinZoom + 1; zoom <= kMaxZoom; ++zoom)
        writePhotographs(writer, outline, {zoom});
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        const ControlInfo& info = controlInfo(id);
        if (info.storedPicture == PictureKind::OneBit) {
            Bitmap bits = segmentPicture(id);
            require(bits.width() == info.rect.width && bits.height() == info.rect.height,
                    std::string(info.name) + " does not have its control's size");
            writer.write("pictures/" + std::string(info.name) + ".bmp", encodeBmp(bits));
            pictures.oneBit.emplace(id, std::move(bits));
        }
    }

    for (int i = 0; i < kSampleCount; ++i) {
        const auto sample = static_cast<Sample>(i);
        writer.write("sound/" + std::string(sampleName(sample)) + ".wav", encodeWav(deviceSound(sample), kSampleRate));
    }

    const std::vector<IconPart>& icon = iconDrawing();
    for (int size : kIconSizes)
        writer.write("icon/chompalot-" + std::to_string(size) + ".png", encodePng(size, size, 4, renderIcon(icon, size)));
    for (int size : kWindowIconSizes)
        writer.write("icon/chompalot-" + std::to_string(size) + ".bmp", encodeBmp32(size, size, renderIcon(icon, size)));
    const std::string svg = iconSvg(icon);
    writer.write("icon/chompalot.svg", std::vector<uint8_t>(svg.begin(), svg.end()));

    std::printf("%d files written\n", writer.files());
    if (previews)
        writePreviews(*previews, pictures);
    return 0;
}

} // namespace

} // namespace chompalot::assetgen

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [PREVIEWDIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path previews = argc == 3 ? argv[2] : "";
    return chompalot::assetgen::run(argv[1], argc == 3 ? &previews : nullptr);
}
