#include "testing/compose.h"

#include <algorithm>

namespace chompalot {

namespace {

struct Area {
    int left, top, width, height;
};

// The part of the control's rectangle that its picture covers on the screen.
Area drawnArea(const Rect& rect, int pictureWidth, int pictureHeight)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min({rect.left + rect.width, rect.left + pictureWidth, TForm1::Width});
    const int bottom = std::min({rect.top + rect.height, rect.top + pictureHeight, TForm1::Height});
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void drawPhoto(RgbImage& screen, const Rect& rect, const RgbImage& photo)
{
    const Area a = drawnArea(rect, photo.width, photo.height);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x)
            screen.set(x, y, photo.at(x - rect.left, y - rect.top));
}

void drawOneBit(RgbImage& screen, const Rect& rect, const OneBitPicture& picture, bool transparent)
{
    const Area a = drawnArea(rect, picture.width, picture.height);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) {
            if (picture.inkAt(x - rect.left, y - rect.top))
                screen.set(x, y, kBlack);
            else if (!transparent)
                screen.set(x, y, kWhite);
        }
}

} // namespace

RgbImage compose(const ControlStates& states, const PictureSet& pictures)
{
    RgbImage screen(TForm1::Width, TForm1::Height, kWhite);
    for (int i = 0; i < kControlCount; ++i) {
        const ControlState& state = states[i];
        if (!state.visible || !state.picture)
            continue;
        const ControlInfo& info = controlInfo(controlAt(i));
        if (const RgbImage* photo = pictures.photo(*state.picture))
            drawPhoto(screen, info.rect, *photo);
        else if (const OneBitPicture* picture = pictures.oneBit(*state.picture))
            drawOneBit(screen, info.rect, *picture, info.transparent);
    }
    return screen;
}

} // namespace chompalot
