#include "platform/pictures/jpeg.h"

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

// Everything the decoding run changes lives here, outside the frame that
// calls setjmp, so nothing it holds is indeterminate after a longjmp.
struct Decoding {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    RgbImage image;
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
// C++ object it touches belongs to `d`; the only frames a longjmp crosses are
// libjpeg's own and the callbacks above.
bool run(Decoding& d)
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
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != 3 || d.cinfo.output_width != d.cinfo.image_width ||
        d.cinfo.output_height != d.cinfo.image_height) {
        std::snprintf(d.errors.message, JMSG_LENGTH_MAX, "unexpected output format");
        return false;
    }

    d.image = RgbImage(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
    const size_t stride = static_cast<size_t>(d.image.width) * 3;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = d.image.pixels.data() + static_cast<size_t>(d.cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return d.errors.warnings == 0;
}

} // namespace

std::optional<RgbImage> decode_jpeg(std::span<const uint8_t> data, std::string* why)
{
    if (data.empty()) {
        if (why)
            *why = "empty stream";
        return std::nullopt;
    }

    Decoding d{};
    d.data = data;
    d.cinfo.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = errorExit;
    d.errors.base.emit_message = emitMessage;
    d.progress.progress_monitor = checkProgress;

    const bool ok = run(d);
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

} // namespace chompalot
