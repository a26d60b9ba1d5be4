#include "look/held_picture.h"

#include "platform/static_ctrl.h"
#include "platform/winuser.h"

namespace look {

bool HeldPicture::Show(CWnd* picture, int bitmapId) {
  if (picture == nullptr || (Shown() && bitmapId == BitmapId)) return false;
  CBitmap next;
  if (!next.LoadBitmap(static_cast<UINT>(bitmapId))) return false;
  picture->ModifyStyle(0, SS_BITMAP | SS_CENTERIMAGE);
  // The first picture that comes back is the template's own, ours to release from then on;
  // a later one is the bitmap held here.
  HBITMAP previous = static_cast<CStatic*>(picture)->SetBitmap(next);
  if (previous != nullptr && previous != static_cast<HBITMAP>(Bitmap)) DeleteObject(previous);
  Bitmap.DeleteObject();
  Bitmap.Attach(next.Detach());
  BitmapId = bitmapId;
  BITMAP info = {};
  Bitmap.GetBitmap(&info);
  BitmapSize = SIZE{info.bmWidth, info.bmHeight};
  return true;
}

}  // namespace look
