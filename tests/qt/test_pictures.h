#pragma once

#include "platform/pictures/picture_set.h"

namespace chompalot::test {

// A picture for every control that stores one, each with a pattern of its
// own: photographs in colours that no 1-bit picture has, 1-bit pictures with
// ink and paper mixed in every row, so that a picture drawn at the wrong
// place, with the wrong transparency or the wrong control's picture shows.
PictureSet patternedPictures();

} // namespace chompalot::test
