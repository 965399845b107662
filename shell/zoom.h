#pragma once

#include <optional>
#include <string_view>

#include "device/settings_store.h"

namespace chompalot {

// The frontend draws every window `zoom` times larger with sharp pixels; the
// logic never knows: to it the screen is `zoom` times smaller.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;
inline constexpr std::string_view kZoomValueName = "Zoom";

// A zoom written as decimal text; nothing when the text is not a whole
// number from 1 to 4.
std::optional<int> zoomFromText(std::string_view text);

// The zoom the user chose last; nothing when none was, or when what is
// stored is no zoom.
std::optional<int> storedZoom(SettingsStore& store);
void storeZoom(SettingsStore& store, int zoom);

// The part of the screen that windows may take (the screen less its docks
// and panels), in screen pixels.
struct ScreenRoom {
    int width;
    int height;
};

// A zoom fits when the device window and the launcher, that many times
// larger, each lie wholly within the room.
bool zoomFits(int zoom, ScreenRoom room);
// `wanted` lowered to the largest zoom that fits; the smallest zoom when none does.
int fittedZoom(int wanted, ScreenRoom room);

// The desktop's own scale (1.0 on a screen of 96 dots per inch) rounded to a
// zoom, lowered until it fits.
int desktopZoom(double desktopScale, ScreenRoom room);

// The zoom asked for at start, before it is fitted: the command line's, else
// the stored choice, else the desktop's.
int startZoom(std::optional<int> commandLine, std::optional<int> stored, int desktop);

} // namespace chompalot
