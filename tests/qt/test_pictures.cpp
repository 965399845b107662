/*
 * Builds the tests' pictures by formula from pixel position and control index, so every run gets
 * the same ones without image files.
 */
#include "test_pictures.h"

namespace chompalot::test {

PictureSet patternedPictures()
{
    PictureSet set;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlId id = controlAt(i);
        const ControlInfo& info = controlInfo(id);
        const int w = info.rect.width, h = info.rect.height;
        if (info.storedPicture == PictureKind::Photo) {
            RgbImage photo(w, h);
            // The remainders keep red in 40–239, green in 30–239 and blue in 20–239, so no cast to
            // a byte wraps.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    photo.set(x, y,
                              {static_cast<uint8_t>(40 + (x * 3 + i) % 200), static_cast<uint8_t>(30 + (y * 5) % 210),
                               static_cast<uint8_t>(20 + ((x ^ y) + i * 7) % 220)});
            set.setPicture(id, std::move(photo));
        } else if (info.storedPicture == PictureKind::OneBit) {
            OneBitPicture picture{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h)};
            // Every third pixel is ink, moving one right per row: for i = 0, x = 0, 3, 6 in row 0,
            // then 1, 4, 7.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    picture.ink[static_cast<std::size_t>(y) * w + x] = (x + 2 * y + i) % 3 == 0;
            set.setPicture(id, std::move(picture));
        }
    }
    return set;
}

} // namespace chompalot::test
