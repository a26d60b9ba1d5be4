/*
 * Paints a button face in two layers, the stretched picture and then the caption. A picture that
 * fails to load is skipped and the caption is still drawn; an empty caption ends the work before a
 * font is made.
 */
#include "look/face.h"

#include "look/fonts.h"
#include "platform/bitmap.h"
#include "platform/winuser.h"
#include "ui/dpi.h"

namespace look {
namespace {

// Room a cut caption keeps from each side of its button, at 96 DPI.
constexpr int kWideCaptionMargin = 3;

}  // namespace

void DrawFace(CDC& dc, const RECT& rect, const Face& face) {
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap picture;
  if (picture.LoadBitmap(static_cast<UINT>(face.Picture))) {
    BITMAP info = {};
    picture.GetBitmap(&info);
    CBitmap* previous = memory.SelectObject(&picture);
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, &memory, 0, 0,
                  info.bmWidth, info.bmHeight, SRCCOPY);
    // Deselects the bitmap before its destructor runs, since GDI does not delete one still
    // selected.
    memory.SelectObject(previous);
  }
  if (face.Caption.IsEmpty()) return;
  CFont font;
  MakeCaptionFont(font, face.CaptionHeight);
  CFont* previousFont = dc.SelectObject(&font);
  dc.SetTextColor(face.CaptionColour);
  dc.SetBkMode(TRANSPARENT);
  RECT box = rect;
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (face.LeftWhenWide) {
    RECT inside = rect;
    ::InflateRect(&inside, -ScaleDpi(kWideCaptionMargin), 0);
    // The caption font is already selected, so this measures the width as drawn. At 96 DPI an
    // 80-pixel button leaves 74.
    if (dc.GetTextExtent(face.Caption).cx > inside.right - inside.left) {
      box = inside;
      format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    }
  }
  dc.DrawText(face.Caption, &box, format);
  dc.SelectObject(previousFont);
}

}  // namespace look
