// DrawFrameControl: the standard push-button face and scroll arrows.
#include "device_context.h"
#include "platform/sys_colors.h"

namespace {

// Goes through FillRect, so clipping and a held background erase work as for any caller. The brush
// can be deleted straight away because FillRect passes on its colour, not the brush.
void Fill(HDC hdc, RECT r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

// A one-pixel edge: top and left in `light`, bottom and right in `dark`.
void Edge(HDC hdc, const RECT& r, COLORREF light, COLORREF dark) {
  Fill(hdc, RECT{r.left, r.top, r.right, r.top + 1}, light);
  Fill(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
  // The dark bars are drawn last and run the full length, so the top-right and bottom-left corners
  // end up dark.
  Fill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  Fill(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

// A filled triangle pointing `dir` (0 up, 1 down, 2 left, 3 right), centred in r.
void Arrow(HDC hdc, const RECT& r, UINT dir, COLORREF colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A third of the shorter side, but at least 2. In a 16 x 16 box the size is 5, and an up arrow
  // has rows 1, 3, 5, 7 and 9 pixels wide, on y 6 to 10 around x 8.
  const int size = std::max(2, std::min(w, h) / 3);
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < size; ++i) {
    // i counts away from the tip for up and left, where the triangle grows; half counts the other
    // way for down and right, where it shrinks.
    const int half = size - 1 - i;
    switch (dir) {
      case 0:
        Fill(hdc, RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, colour);
        break;
      case 1:
        Fill(hdc, RECT{cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}, colour);
        break;
      case 2:
        Fill(hdc, RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, colour);
        break;
      default:
        Fill(hdc, RECT{cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}, colour);
        break;
    }
  }
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  if (!platform::AsDC(hdc) || !rect || platform::RectEmpty(*rect)) return FALSE;
  if (type != DFC_BUTTON && type != DFC_SCROLL) return FALSE;
  const bool mono = state & DFCS_MONO, pushed = state & DFCS_PUSHED;
  const RECT r = *rect;
  Fill(hdc, r, mono ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
  // Tested before the pushed state, so a flat control has the same single-colour edge pressed or
  // not.
  if (state & DFCS_FLAT) {
    Edge(hdc, r, mono ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW),
         mono ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
  } else if (pushed) {
    Edge(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else {
    Edge(hdc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  }
  if (type == DFC_SCROLL) {
    // Only the arrow moves, one pixel right and down while pressed; the face and edge keep their
    // place.
    RECT inside = platform::Offset(r, pushed ? 1 : 0, pushed ? 1 : 0);
    const COLORREF ink = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    // The low two bits of the state hold the scroll direction, in the order Arrow expects.
    Arrow(hdc, inside, state & 0x3, ink);
  }
  return TRUE;
}
