#pragma once

#include "device/controls.h"
#include "device/device_window.h"
#include "platform/pictures/image.h"
#include "platform/pictures/picture_set.h"

namespace chompalot {

// The reference painter of the tests and benchmarks, which the windows'
// pictures are held against. The device window's client area as the
// controls show it: white, then every
// visible control in table order. A transparent control lays down only the
// ink of a 1-bit picture, in black; any other control covers its rectangle
// with its picture (a 1-bit picture as black ink on white). A control draws
// the picture it was given, whosever it is, with its own transparent flag.
// Pictures are drawn unscaled at the control's top-left corner and clipped
// to its rectangle. Pixels outside the outline are composed like any other.
// At zoom z the area is z times larger and each picture pixel a z × z
// square, except a photograph that the set holds drawn anew at that zoom,
// which is laid down as it is.
RgbImage compose(const ControlStates& states, const PictureSet& pictures, int zoom = 1);

} // namespace chompalot
