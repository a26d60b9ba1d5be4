/*
 * Loads a bitmap resource and fits a picture control to it, using the held bitmap handle itself as
 * the sign that this was done.
 */
#include "app/held_picture.h"

#include "platform/static_ctrl.h"
#include "platform/winuser.h"

bool HeldPicture::Show(CWnd* picture, int bitmapId) {
  if (Shown() || picture == nullptr) return false;
  // A failed load leaves the handle null, so Shown stays false and the next call tries again.
  if (!Bitmap.LoadBitmap(static_cast<UINT>(bitmapId))) return false;
  BITMAP info = {};
  Bitmap.GetBitmap(&info);
  BitmapSize = SIZE{info.bmWidth, info.bmHeight};
  picture->ModifyStyle(0, SS_BITMAP | SS_CENTERIMAGE);
  picture->SetWindowPos(nullptr, 0, 0, BitmapSize.cx, BitmapSize.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The template's own picture comes back and is ours to release.
  if (HBITMAP previous = static_cast<CStatic*>(picture)->SetBitmap(Bitmap)) DeleteObject(previous);
  return true;
}
