#include "testing/compose.h"

#include <algorithm>

namespace chompalot {

namespace {

struct Area {
    int left, top, width, height;
};

// The part of the control's rectangle (in screen pixels at the zoom) that its
// picture, of that many screen pixels, covers on the screen.
Area drawnArea(const Rect& rect, int pictureWidth, int pictureHeight, int zoom)
{
    const int left = std::max(rect.left * zoom, 0);
    const int top = std::max(rect.top * zoom, 0);
    const int right = std::min({(rect.left + rect.width) * zoom, rect.left * zoom + pictureWidth, TForm1::Width * zoom});
    const int bottom =
        std::min({(rect.top + rect.height) * zoom, rect.top * zoom + pictureHeight, TForm1::Height * zoom});
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// A photograph of `scale` screen pixels to each of its own: 1 for one drawn
// at the zoom, the zoom for one scaled.
void drawPhoto(RgbImage& screen, const Rect& rect, const RgbImage& photo, int zoom, int scale)
{
    const Area a = drawnArea(rect, photo.width * scale, photo.height * scale, zoom);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x)
            screen.set(x, y, photo.at((x - rect.left * zoom) / scale, (y - rect.top * zoom) / scale));
}

void drawOneBit(RgbImage& screen, const Rect& rect, const OneBitPicture& picture, bool transparent, int zoom)
{
    const Area a = drawnArea(rect, picture.width * zoom, picture.height * zoom, zoom);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) {
            if (picture.inkAt((x - rect.left * zoom) / zoom, (y - rect.top * zoom) / zoom))
                screen.set(x, y, kBlack);
            else if (!transparent)
                screen.set(x, y, kWhite);
        }
}

} // namespace

RgbImage compose(const ControlStates& states, const PictureSet& pictures, int zoom)
{
    RgbImage screen(TForm1::Width * zoom, TForm1::Height * zoom, kWhite);
    for (int i = 0; i < kControlCount; ++i) {
        const ControlState& state = states[i];
        if (!state.visible || !state.picture)
            continue;
        const ControlInfo& info = controlInfo(controlAt(i));
        if (const RgbImage* photo = pictures.photo(*state.picture)) {
            if (const RgbImage* drawn = pictures.drawnAt(controlInfo(*state.picture).name, zoom))
                drawPhoto(screen, info.rect, *drawn, zoom, 1);
            else
                drawPhoto(screen, info.rect, *photo, zoom, zoom);
        } else if (const OneBitPicture* picture = pictures.oneBit(*state.picture)) {
            drawOneBit(screen, info.rect, *picture, info.transparent, zoom);
        }
    }
    return screen;
}

} // namespace chompalot
