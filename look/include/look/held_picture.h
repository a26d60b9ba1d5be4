// A bitmap handed to a picture control, held for as long as the control shows it. Show loads a
// bitmap only when the control does not show it already, so a window may call it from every
// paint without loading anything again, and may swap pictures (the connection picture) at will.
// The control shows the new bitmap before the old one is released; the template's own picture
// that the control hands back the first time is released too.
#pragma once

#include "platform/bitmap.h"
#include "platform/wnd.h"

namespace look {

class HeldPicture {
 public:
  // Shows bitmap resource bitmapId in the picture control (SS_BITMAP | SS_CENTERIMAGE), where it
  // stands and at the size it has. True when this call showed it; false when the control shows
  // it already, or the control or the bitmap does not exist (the shown picture then stays).
  bool Show(CWnd* picture, int bitmapId);
  bool Shown() const { return Bitmap.GetSafeHandle() != nullptr; }
  // The shown bitmap's size; {0, 0} before one is shown.
  SIZE Size() const { return BitmapSize; }

 private:
  CBitmap Bitmap;
  int BitmapId = 0;
  SIZE BitmapSize = {0, 0};
};

}  // namespace look
