/*
 * Compresses an RGB picture held in memory into JPEG bytes with libjpeg, one row per call, and
 * returns them in a vector.
 */
#include "tools/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace chompalot {

// `rgb` must hold width * height * 3 bytes with no padding between rows, so a row of 100 pixels
// takes 300.
std::vector<uint8_t> encodeJpeg(int width, int height, std::span<const uint8_t> rgb, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    const size_t stride = static_cast<size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the rows it is given, through a pointer it declares writable.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    std::vector<uint8_t> out(buffer, buffer + size);
    // libjpeg allocated this buffer with malloc and leaves it to the caller, even after the
    // compressor is destroyed.
    std::free(buffer);
    return out;
}

} // namespace chompalot
