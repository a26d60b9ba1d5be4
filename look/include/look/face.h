// The face of a skinned owner-drawn button, and the one routine that draws it. The main window
// and the skinned dialogs work out a button's face from their state at each drawing and hand it
// to DrawFace; the buttons keep no state of their own.
#pragma once

#include "look/palette.h"
#include "platform/cstring.h"
#include "platform/dc.h"
#include "platform/windef.h"

namespace look {

struct Face {
  // The skin bitmap drawn stretched over the whole button; a bitmap that does not exist leaves
  // the button's ground undrawn.
  int Picture = 0;
  // Drawn over the picture in the caption font, centred on one line, when not empty.
  CString Caption;
  // The cell height in pixels of the caption font.
  int CaptionHeight = 0;
  COLORREF CaptionColour = kCaptionGrey;
  // A caption wider than the button less its margins (a long channel name) starts at the left
  // margin and ends in an ellipsis at a whole character before the right one.
  bool LeftWhenWide = false;
};

// Draws `face` over `rect` of `dc`, in the context's coordinates: the picture stretched to the
// rectangle (COLORONCOLOR), then the caption on a transparent ground in a caption font made for
// this drawing and released after it. The context's font is given back; its text colour and
// background mode are left as the caption set them.
void DrawFace(CDC& dc, const RECT& rect, const Face& face);

}  // namespace look
