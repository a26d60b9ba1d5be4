// The system colours of the standard look (unskinned dialogs, message boxes, plain
// controls) and their brushes, which are stock objects.
#pragma once

#include "platform/gdi.h"

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;

// The colour of index; black for an unknown index.
COLORREF GetSysColor(int index);
// A stock brush of the colour; nullptr for an unknown index.
HBRUSH GetSysColorBrush(int index);
