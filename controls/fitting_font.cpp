/*
 * Measures the text at one height after another until it fits or the smallest is reached.
 */
#include "controls/fitting_font.h"

#include "platform/paint_dc.h"

LOGFONTW FittingFont(CWnd& box, LOGFONTW font, const wchar_t* text, int room) {
  CClientDC dc(&box);
  // Height -12 ends at -8, stepping by +1; 15 ends at 10, by -1.
  const int smallest = font.lfHeight * 2 / 3;
  const int step = font.lfHeight < 0 ? 1 : -1;
  for (;; font.lfHeight += step) {
    CFont trial;
    trial.CreateFontIndirect(&font);
    CFont* oldFont = dc.SelectObject(&trial);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(oldFont);
    if (width <= room || font.lfHeight == smallest) return font;
  }
}
