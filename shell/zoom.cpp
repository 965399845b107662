/*
 * Settles how many times larger the windows are drawn: startZoom picks the wish, and fittedZoom
 * brings it into range and lowers it to what the screen has room for.
 */
#include "shell/zoom.h"

#include <algorithm>
#include <cmath>

#include "device/device_window.h"
#include "shell/launcher.h"

namespace chompalot {

std::optional<int> zoomFromText(std::string_view text)
{
    const std::optional<int32_t> value = parseStoredInteger(text);
    if (!value || *value < kMinZoom || *value > kMaxZoom)
        return std::nullopt;
    return *value;
}

std::optional<int> storedZoom(SettingsStore& store)
{
    const std::optional<std::string> text = store.readValue(kZoomValueName);
    // A stored "7" is out of range and counts as no choice, so startZoom falls through to the
    // desktop's zoom.
    return text ? zoomFromText(*text) : std::nullopt;
}

void storeZoom(SettingsStore& store, int zoom) { writeInteger(store, kZoomValueName, zoom); }

bool zoomFits(int zoom, ScreenRoom room)
{
    // Width and height each take the larger of the two windows, so one test covers both.
    const int width = std::max(TForm1::Width, TSplashForm::Width) * zoom;
    const int height = std::max(TForm1::Height, TSplashForm::Height) * zoom;
    return width <= room.width && height <= room.height;
}

int fittedZoom(int wanted, ScreenRoom room)
{
    int zoom = std::clamp(wanted, kMinZoom, kMaxZoom);
    // The smallest zoom is returned untested, which ends the loop even when nothing fits.
    while (zoom > kMinZoom && !zoomFits(zoom, room))
        --zoom;
    return zoom;
}

int desktopZoom(double desktopScale, ScreenRoom room)
{
    // Rounded where it is sure to be within int's range.
    const double scale = std::isfinite(desktopScale) ? std::clamp(desktopScale, 0.0, double(kMaxZoom)) : kMinZoom;
    // A scale of 1.5 rounds to 2; one of 0.4 rounds to 0, which fittedZoom raises to 1.
    return fittedZoom(static_cast<int>(std::lround(scale)), room);
}

int startZoom(std::optional<int> commandLine, std::optional<int> stored, int desktop)
{
    return commandLine.value_or(stored.value_or(desktop));
}

} // namespace chompalot
