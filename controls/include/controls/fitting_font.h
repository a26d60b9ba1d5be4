// The font of a box whose widest text must stand between its margins: a narrow box keeps its
// text whole in a smaller font rather than scrolling it against its borders.
#pragma once

#include "platform/font.h"
#include "platform/wnd.h"

// An edit box keeps its text this far from each side of its client area.
constexpr int kEditTextMargin = 2;

// `font` at the largest character size, from its own down to two thirds of it, at which `text`
// in the box's context is at most `room` pixels wide; the smallest when none is. The height
// keeps its sign (a character height when negative, a cell height when positive).
LOGFONTW FittingFont(CWnd& box, LOGFONTW font, const wchar_t* text, int room);
