// The skin's fonts. Captions, labels, titles and combo box items are drawn in kCaptionFace, made
// by MakeCaptionFont; a combo box starts in kSerifFace, which the bridge and four-output combo
// boxes keep for their items. The platform maps both faces to an installed CJK sans and serif.
#pragma once

#include "platform/font.h"

namespace look {

inline constexpr const wchar_t* kCaptionFace = L"黑体";
inline constexpr const wchar_t* kSerifFace = L"宋体";

// Makes `font` the caption font: kCaptionFace, cell height `height` pixels, `weight`, FF_SWISS,
// the default charset, precision and quality.
void MakeCaptionFont(CFont& font, int height, int weight = FW_NORMAL);

}  // namespace look
