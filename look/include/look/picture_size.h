// The size of a skin bitmap, for laying controls out around the pictures they show.
#pragma once

#include "platform/geometry.h"

namespace look {

// The width and height of bitmap resource bitmapId at the current DPI class; {0, 0} when there
// is no such bitmap.
SIZE PictureSize(int bitmapId);

}  // namespace look
