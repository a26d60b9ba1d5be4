// A bitmap handed to a picture control, kept for as long as the control shows it. Show loads the
// bitmap the first time only, so a dialog may call it from every paint without loading anything
// again; the template's own picture that the control hands back is released.
#pragma once

#include "platform/bitmap.h"
#include "platform/wnd.h"

class HeldPicture {
 public:
  // Shows bitmap resource bitmapId in the picture control (SS_BITMAP | SS_CENTERIMAGE), sized to
  // the bitmap where it stands. True when it was shown by this call; false when it was shown
  // before, or the control or the bitmap does not exist.
  bool Show(CWnd* picture, int bitmapId);
  bool Shown() const { return Bitmap.GetSafeHandle() != nullptr; }
  // The bitmap's size; {0, 0} before it is shown.
  SIZE Size() const { return BitmapSize; }

 private:
  CBitmap Bitmap;
  SIZE BitmapSize = {0, 0};
};
