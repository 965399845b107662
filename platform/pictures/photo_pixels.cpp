// Run by the build: writes a stored photograph's pixels as the program
// decodes them, width × height 32-bit pixels in the machine's order, so that
// the program can take a photograph it shows at its very start without
// decoding it. A photograph that does not decode gives an empty file: the
// program then decodes the photograph itself, and says what is wrong with it.
//
//   chompalot-photo-pixels PHOTO.jpg OUT.rgb32

#include "platform/pictures/jpeg.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: chompalot-photo-pixels PHOTO.jpg OUT.rgb32\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto photo = chompalot::decode_jpeg_rgb32(bytes);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (photo)
        out.write(reinterpret_cast<const char*>(photo->pixels.data()),
                  static_cast<std::streamsize>(photo->pixels.size() * sizeof(uint32_t)));
    out.close();
    return out ? 0 : 1;
}
