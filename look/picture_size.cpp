/*
 * Loads a bitmap just to read its dimensions; the local CBitmap frees it on return.
 */
#include "look/picture_size.h"

#include "platform/bitmap.h"

namespace look {

SIZE PictureSize(int bitmapId) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(static_cast<UINT>(bitmapId))) return SIZE{0, 0};
  BITMAP info = {};
  bitmap.GetBitmap(&info);
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace look
