// The skin's colours: every colour the main window, the skinned dialogs and the custom controls
// draw with, named once. A colour that serves several roles says so; a window takes its colours
// from here and writes none of its own.
#pragma once

#include "platform/wintypes.h"

namespace look {

// Texts.
// Captions of lit buttons and selected channels, combo box items, the dialogs' column labels.
constexpr COLORREF kBrightText = RGB(254, 254, 254);
// Captions and labels at rest; the curve view's axis labels.
constexpr COLORREF kCaptionGrey = RGB(179, 179, 179);
// The dialogs' prompts and labels.
constexpr COLORREF kLabelGrey = RGB(153, 153, 153);
constexpr COLORREF kEditText = RGB(220, 220, 220);
// Numbers shown on the black boxes of the filter dialog and the delay calculator.
constexpr COLORREF kValueBlue = RGB(0, 183, 238);
// The curve view's numbers: the hovered band's values, the cut-off markers' frequencies.
constexpr COLORREF kCurveValue = RGB(0, 151, 251);
// Captions on a pale ground: a lit curve toggle whose curve colour is too light for kBrightText.
constexpr COLORREF kDarkCaption = RGB(16, 16, 16);
// The caption of a link button in a group; the white ground of the slot dialogs' name box.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Grounds.
// The main window's and the titled dialogs' body.
constexpr COLORREF kDialogGround = RGB(45, 45, 48);
constexpr COLORREF kTitleStrip = RGB(37, 37, 38);
// Edits; a combo box's item under the pointer.
constexpr COLORREF kEditGround = RGB(63, 63, 70);
constexpr COLORREF kComboGround = RGB(51, 51, 55);
constexpr COLORREF kCurveGround = RGB(30, 30, 30);
// Under the curve view's band readout, darker than the plot so that it stands apart.
constexpr COLORREF kReadoutGround = RGB(16, 16, 18);
// The filter dialog's ground and the delay calculator's hidden rows.
constexpr COLORREF kSlateGround = RGB(40, 44, 51);
// The boxes of kValueBlue numbers.
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Lines.
// The titled dialogs' one-pixel frame.
constexpr COLORREF kFrameLine = RGB(104, 104, 104);
// The frames round the main window's output columns, and round the selected one.
constexpr COLORREF kChannelFrame = RGB(67, 67, 67);
constexpr COLORREF kSelectedChannelFrame = RGB(120, 120, 120);
constexpr COLORREF kComboBorder = RGB(67, 67, 70);
// The outline of a combo box's item under the pointer.
constexpr COLORREF kComboHotOutline = RGB(141, 178, 227);
constexpr COLORREF kCurveGrid = RGB(50, 50, 53);
// The curve view's axes and decade lines; the frame of its band readout.
constexpr COLORREF kCurveAxis = RGB(60, 60, 63);

// The start-up dialog's row of progress dots.
constexpr COLORREF kDotLit = RGB(0, 150, 230);
constexpr COLORREF kDotDark = RGB(78, 78, 86);

}  // namespace look
