// What each owner-drawn button of the main window shows: its skin picture by state, device
// model and DPI class, and its caption. The buttons keep no state: every face is worked out
// from the parameter model at each drawing.
#pragma once

#include "app/eq_mode.h"
#include "look/face.h"
#include "platform/cstring.h"
#include "platform/windef.h"

// What the faces read besides the model and ScreenDpiX.
struct FaceInputs {
  EqMode PeqMode = EqMode::kParametric;
  // The curve view's overlay mask (bit k: output k's curve shown).
  int OverlayMask = 0;
};

// The face of control id drawn in itemState (ODS_SELECTED, ODS_DISABLED); false when the id
// belongs to no family of owner-drawn buttons.
bool MainWindowItemFace(int id, UINT itemState, const FaceInputs& inputs, look::Face& face);

// The link button picture of the output whose bit is channelBit, and its caption colour: the
// first link group that holds the output, white; no group, dim.
int LinkGroupPicture(int channelBit, COLORREF& captionColour);

// The output's name as a channel-select button shows it: its 20 ANSI bytes up to the first
// zero, or the default "CH1".."CH12" when empty.
CString ChannelButtonName(int output);

// Whether output i's channel-select button looks selected: it is the selected output, its
// bridged partner, or linked with it.
bool ChannelLooksSelected(int output);

// Skin pictures that are not buttons, by DPI class of ScreenDpiX.
int UsbPicture(bool connected);
int LogoPicture();
