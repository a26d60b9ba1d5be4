/*
 * Creates the caption font in the caller's CFont; a negative height would mean character height.
 */
#include "look/fonts.h"

namespace look {

void MakeCaptionFont(CFont& font, int height, int weight) {
  font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, FF_SWISS, kCaptionFace);
}

}  // namespace look
