#include "platform/pictures/jpeg.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jpeglib.h>

namespace chompalot {

namespace {

// libjpeg-turbo's own fuzzers stop progressive streams at this many scans: a
// few kilobytes can otherwise hold enough scans to keep the decoder busy for
// minutes.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

// How libjpeg writes each form of picture: its colour space, the bytes of a
// pixel, and the bytes of the form's pixel storage.
template <typename Image> struct Output;

template <> struct Output<RgbImage> {
    static constexpr J_COLOR_SPACE space = JCS_RGB;
    static constexpr int components = 3;
    static JSAMPROW row(RgbImage& image, JDIMENSION y)
    {
        return image.pixels.data() + static_cast<size_t>(y) * image.width * components;
    }
};

// 0xffRRGGBB as a word of the machine's byte order, the fourth byte opaque:
// blue first on a little-endian machine.
template <> struct Output<Rgb32Image> {
    static constexpr J_COLOR_SPACE space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    static constexpr int components = 4;
    static JSAMPROW row(Rgb32Image& image, JDIMENSION y)
    {
        return reinterpret_cast<JSAMPROW>(image.pixels.data() + static_cast<size_t>(y) * image.width);
    }
};

// Everything the decoding run changes lives here, outside the frame that
// calls setjmp, so nothing it holds is indeterminate after a longjmp.
template <typename Image> struct Decoding {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    Image image;
    std::span<const uint8_t> data;
};

ErrorManager& errorsOf(j_common_ptr cinfo) { return *reinterpret_cast<ErrorManager*>(cinfo->err); }

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    ErrorManager& errors = errorsOf(cinfo);
    cinfo->err->format_message(cinfo, errors.message);
    std::longjmp(errors.jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Levels 0 and up are trace output; -1 is a warning about the data.
    if (level >= 0)
        return;
    ErrorManager& errors = errorsOf(cinfo);
    if (errors.warnings++ == 0)
        cinfo->err->format_message(cinfo, errors.message);
    ++cinfo->err->num_warnings;
}

void checkProgress(j_common_ptr cinfo)
{
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        std::snprintf(errorsOf(cinfo).message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        std::longjmp(errorsOf(cinfo).jump, 1);
    }
}

// Returns false with a message in d.errors when the stream is refused. Every
// C++ object it touches belongs to `d`; `read` takes the rows once the decoder
// is started and holds nothing with a destructor of its own, so the only
// frames a longjmp crosses are libjpeg's, the callbacks above and `read`'s.
template <typename Image, typename Read> bool run(Decoding<Image>& d, Read&& read)
{
    if (setjmp(d.errors.jump))
        return false;

    jpeg_create_decompress(&d.cinfo);
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, d.data.data(), static_cast<unsigned long>(d.data.size()));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(d.errors.message, JMSG_LENGTH_MAX, "no image in the stream");
        return false;
    }
    if (d.cinfo.image_width == 0 || d.cinfo.image_height == 0 || d.cinfo.image_width > kMaxJpegSide ||
        d.cinfo.image_height > kMaxJpegSide) {
        std::snprintf(d.errors.message, JMSG_LENGTH_MAX, "%u x %u pixels is out of range", d.cinfo.image_width,
                      d.cinfo.image_height);
        return false;
    }
    d.cinfo.out_color_space = Output<Image>::space;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != Output<Image>::components || d.cinfo.output_width != d.cinfo.image_width ||
        d.cinfo.output_height != d.cinfo.image_height) {
        std::snprintf(d.errors.message, JMSG_LENGTH_MAX, "unexpected output format");
        return false;
    }

    if (!read(d))
        return false;
    return d.errors.warnings == 0;
}

template <typename Image> void prepare(Decoding<Image>& d, std::span<const uint8_t> data)
{
    d.data = data;
    d.cinfo.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = errorExit;
    d.errors.base.emit_message = emitMessage;
    d.progress.progress_monitor = checkProgress;
}

// Every row, each decoded straight into its place in the image.
template <typename Image> bool readWhole(Decoding<Image>& d)
{
    d.image = Image(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = Output<Image>::row(d.image, d.cinfo.output_scanline);
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

template <typename Image> std::optional<Image> decode(std::span<const uint8_t> data, std::string* why)
{
    if (data.empty()) {
        if (why)
            *why = "empty stream";
        return std::nullopt;
    }

    Decoding<Image> d{};
    prepare(d, data);
    const bool ok = run(d, readWhole<Image>);
    // Safe in every state the run can leave, including a longjmp out of
    // jpeg_create_decompress before it finished.
    jpeg_destroy_decompress(&d.cinfo);
    if (!ok) {
        if (why)
            *why = d.errors.message;
        return std::nullopt;
    }
    return std::move(d.image);
}

} // namespace

std::optional<RgbImage> decode_jpeg(std::span<const uint8_t> data, std::string* why) { return decode<RgbImage>(data, why); }

std::optional<Rgb32Image> decode_jpeg_rgb32(std::span<const uint8_t> data, std::string* why)
{
    return decode<Rgb32Image>(data, why);
}

bool decode_jpeg_rgb32_rows(std::span<const uint8_t> data, int width, int height, int first, int end,
                            const Rgb32RowSink& sink)
{
    if (data.empty())
        return false;
    Decoding<Rgb32Image> d{};
    prepare(d, data);
    // The rows above `first` go through the whole decoder too and are
    // dropped: skipping them inside libjpeg would change the rows that
    // smoothing carries across, and these rows must be the whole decode's.
    const auto read = [&](Decoding<Rgb32Image>& r) {
        if (static_cast<int>(r.cinfo.output_width) != width || static_cast<int>(r.cinfo.output_height) != height)
            return false;
        r.image = Rgb32Image(width, 1);
        JSAMPROW row = Output<Rgb32Image>::row(r.image, 0);
        const auto last = static_cast<JDIMENSION>(std::min(end, height));
        while (r.cinfo.output_scanline < last) {
            const int y = static_cast<int>(r.cinfo.output_scanline);
            jpeg_read_scanlines(&r.cinfo, &row, 1);
            if (y >= first)
                sink(y, std::span<const uint32_t>(r.image.pixels));
        }
        return true;
    };
    const bool ok = run(d, read);
    // Also ends a decode stopped before its last row.
    jpeg_destroy_decompress(&d.cinfo);
    return ok;
}

} // namespace chompalot
