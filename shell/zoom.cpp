#include "shell/zoom.h"

#include <cmath>

#include "device/device_window.h"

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
    return text ? zoomFromText(*text) : std::nullopt;
}

void storeZoom(SettingsStore& store, int zoom) { writeInteger(store, kZoomValueName, zoom); }

int desktopZoom(double desktopScale, int screenHeight)
{
    int zoom = std::isfinite(desktopScale) ? static_cast<int>(std::lround(desktopScale)) : kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    while (zoom > kMinZoom && TForm1::Height * zoom > screenHeight)
        --zoom;
    return zoom < kMinZoom ? kMinZoom : zoom;
}

int startZoom(std::optional<int> commandLine, std::optional<int> stored, int desktop)
{
    return commandLine.value_or(stored.value_or(desktop));
}

} // namespace chompalot
