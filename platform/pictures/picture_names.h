#pragma once

#include <string>
#include <string_view>

namespace chompalot {

// What the asset generator writes and the program reads of the pictures.

// The photograph NAME drawn at `zoom` times its size: "NAME@ZOOMx", before
// its extension.
inline std::string drawnAtName(std::string_view name, int zoom)
{
    return std::string(name) + "@" + std::to_string(zoom) + "x";
}

// The sizes of the desktop icon, each drawn, embedded and installed; the
// build reads them from this line.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The sizes of the icon that the windows carry, for a window manager's title
// bar and task list (the larger ones come from the icon theme), each also
// drawn as an uncompressed 32-bit bitmap: Qt reads that itself, where a PNG
// would bring the pages of libpng and zlib in. The build reads them from this line.
inline constexpr int kWindowIconSizes[] = {16, 32, 48};

} // namespace chompalot
