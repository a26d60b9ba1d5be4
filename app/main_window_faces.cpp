#include "app/main_window_faces.h"

#include "look/contrast.h"
#include "look/palette.h"
#include "model/model.h"
#include "platform/codepage.h"
#include "platform/strings.h"
#include "platform/winuser.h"
#include "resources/id_index.h"
#include "resources/load_text.h"
#include "resources/resource_ids.h"
#include "routing/route_cells.h"
#include "skin/curve_colours.h"
#include "skin/skin_table.h"
#include "ui/dpi.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int kPresetColumnIds[6] = {kSaveDspButtonId, kSavePcButtonId, kLoadDspButtonId,
                                     kLoadPcButtonId,  kSourceButtonId, kUpdataButtonId};
constexpr UINT kPresetColumnStrings[6] = {kSaveDspString, kSavePcString,       kLoadDspString,
                                          kLoadPcString,  kSelectSourceString, kUpdataString};

struct PushButton {
  int Id;
  UINT String;
};
// The EQ mode and delay unit buttons change their captions with the model.
constexpr int kDelayUnitButtonId = DelayUnitIds[0];
constexpr PushButton kPushButtons[] = {
    {kResetGainButtonId, kBypassEqString},  {kEqModeButtonId, kPeqModeString},
    {kResetAllButtonId, kResetAllString},   {kResetEqButtonId, kResetEqString},
    {kDelayUnitButtonId, kDelayMsString},   {kFilterSetupButtonId, kFilterSetupString},
    {kInputVolButtonId, kInputVolString},   {kFileButtonId, kFileString},
    {kDelayCaleButtonId, kDelayCaleString}, {kSetupButtonId, kSetupString}};

int Class() {
  return DPI_CLASS(ScreenDpiX);
}

int Pick(std::string_view family, int dpiClass) {
  return veltra::skin::PictureOf(family, dpiClass);
}
int Pick(std::string_view family) {
  return Pick(family, Class());
}

// The twelve-output channel pictures change at 110, 132 and 168 DPI.
int TwelveChannelClass() {
  if (ScreenDpiX < 110) return 0;
  if (ScreenDpiX < 132) return 1;
  if (ScreenDpiX < 168) return 2;
  return 3;
}

int ChannelPicture(int output, bool selected) {
  const DeviceModel model = Model.ModelCode.load();
  if (model == DeviceModel::kSix && !(selected && output >= 6)) {
    // The six-output set has no class-4 picture: class 4 draws the class-0 one.
    const int cls = Class() == 4 ? 0 : Class();
    return Pick(selected ? "channel-six-selected" : "channel-six", cls);
  }
  if (model == DeviceModel::kTen) return Pick(selected ? "channel-ten-selected" : "channel-ten");
  return Pick(selected ? "channel-twelve-selected" : "channel-twelve", TwelveChannelClass());
}

int MutePicture(int bit) {
  return Pick((Model.MuteBits & bit) != 0 ? "mute-on" : "mute-off");
}

int MuteBitOfButton(int id) {
  if (id == kMasterMuteButtonId) return 1 << kMasterMuteBit;
  const int output = IndexOfId(MuteButtonIds, id);
  return output < 0 ? -1 : MuteBitOf(output);
}

look::Face PushFace(bool down, UINT string, int captionHeight) {
  look::Face face;
  face.Picture = Pick(down ? "push-down" : "push-up");
  face.Caption = LoadText(string);
  face.CaptionHeight = captionHeight;
  face.CaptionColour = look::kCaptionGrey;
  return face;
}

}  // namespace

CString ChannelButtonName(int output) {
  const auto bytes = Model.ChannelNames[static_cast<std::size_t>(output)].Get();
  const auto end = std::find(bytes.begin(), bytes.end(), '\0');
  const int length = static_cast<int>(end - bytes.begin());
  if (length == 0) return LoadText(kChannelLabelStrings[output]);
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), static_cast<int>(wide.size()));
  return CString(wide.c_str());
}

bool ChannelLooksSelected(int output) {
  const int current = Model.CurrentChannel;
  if (output == current) return true;
  if ((output ^ 1) == current && BridgeFlagOf(output / 2) != 0) return true;
  for (int mask : Model.LinkMasks)
    if ((mask & 1 << output) != 0 && (mask & 1 << current) != 0) return true;
  return false;
}

int LinkGroupPicture(int channelBit, COLORREF& captionColour) {
  for (int j = 0; j < kOutputCount; ++j) {
    if ((Model.LinkMasks[j] & channelBit) != 0) {
      captionColour = look::kWhite;
      return Pick("link-group" + std::to_string(j + 1));
    }
  }
  captionColour = look::kCaptionGrey;
  return Pick("link-none");
}

int UsbPicture(bool connected) {
  return Pick(connected ? "usb-connected" : "usb-disconnected");
}

int LogoPicture() {
  return Pick("logo");
}

namespace {

// The faces of the main window's kinds of owner-drawn button. Each tells whether the id is one of
// its buttons and, when it is, fills in the face (which comes in clear) for the state; one that
// is not leaves the face alone.
struct FaceRequest {
  int Id;
  UINT ItemState;
  const FaceInputs& Inputs;
  bool Down() const { return (ItemState & ODS_SELECTED) != 0; }
};

// A routing matrix cell: on when its input is routed to its output.
bool RouteCellFace(const FaceRequest& request, look::Face& face) {
  int output = -1, input = -1;
  if (!FindRouteCell(request.Id, output, input)) return false;
  face.Picture = Pick((Model.RouteMasks[output] & 1 << input) != 0 ? "cell-on" : "cell-off");
  return true;
}

// A band's bypass button of the selected output: bypassed while the band's gain is flat.
bool BandBypassFace(const FaceRequest& request, look::Face& face) {
  const int band = IndexOfId(BandButtonIds, request.Id);
  if (band < 0) return false;
  face.Picture =
      Pick(Model.BandGains[Model.CurrentChannel][band] == kGainCodeFlat ? "band-bypassed" : "band-active");
  return true;
}

// An output's select button: the layout's picture, selected or not, and the output's name.
bool ChannelSelectFace(const FaceRequest& request, look::Face& face) {
  const int output = IndexOfId(ChannelSelectIds, request.Id);
  if (output < 0) return false;
  face.Picture = ChannelPicture(output, ChannelLooksSelected(output));
  face.Caption = ChannelButtonName(output);
  face.CaptionHeight = ScaleDpi(16);
  face.CaptionColour = look::kBrightText;
  face.LeftWhenWide = true;
  return true;
}

// An output's mute button or the master mute.
bool MuteFace(const FaceRequest& request, look::Face& face) {
  const int bit = MuteBitOfButton(request.Id);
  if (bit < 0) return false;
  face.Picture = MutePicture(bit);
  return true;
}

// The window's own minimise and close buttons.
bool WindowButtonFace(const FaceRequest& request, look::Face& face) {
  if (request.Id != kMinimizeButtonId && request.Id != kCloseButtonId) return false;
  const bool down = request.Down();
  face.Picture = Pick(request.Id == kCloseButtonId ? (down ? "close-down" : "close-up")
                                                   : (down ? "minimise-down" : "minimise-up"));
  return true;
}

// The preset column's push buttons, with the larger caption.
bool PresetColumnFace(const FaceRequest& request, look::Face& face) {
  const int i = IndexOfId(kPresetColumnIds, request.Id);
  if (i < 0) return false;
  face = PushFace(request.Down(), kPresetColumnStrings[i], ScaleDpi(16));
  return true;
}

// An output's curve toggle over the curve view: lit in the colour of the output's curve.
bool CurveToggleFace(const FaceRequest& request, look::Face& face) {
  const int output = IndexOfId(ChannelHeaderIds, request.Id);
  if (output < 0) return false;
  constexpr int kOverlayHeights[5] = {10, 12, 16, 16, 18};
  const bool on = (request.Inputs.OverlayMask & 1 << output) != 0;
  face.Picture = Pick(on ? "overlay-ch" + std::to_string(output + 1) : std::string("overlay-off"));
  face.Caption = LoadText(kChannelLabelStrings[output]);
  face.CaptionHeight = kOverlayHeights[Class()];
  // Lit, the face takes the colour of the output's curve; the caption the colour that reads on it.
  const veltra::skin::CurveColour c = veltra::skin::kCurveColours[static_cast<std::size_t>(output)];
  face.CaptionColour = on ? look::CaptionOn(RGB(c.R, c.G, c.B)) : look::kCaptionGrey;
  return true;
}

// A pair's bridge switch.
bool BridgeFace(const FaceRequest& request, look::Face& face) {
  const int pair = IndexOfId(kBridgeButtonIds, request.Id);
  if (pair < 0) return false;
  if ((request.ItemState & ODS_DISABLED) != 0) {
    face.Picture = Pick("bridge-disabled");
  } else {
    face.Picture = Pick(BridgeFlagOf(pair) == 1 ? "bridge-on" : "bridge-off");
  }
  return true;
}

// The high-level mix switch: unavailable while the source is High Level.
bool HiLevelMixFace(const FaceRequest& request, look::Face& face) {
  if (request.Id != kHiLevelMixSwitchId) return false;
  if (Model.InputSource.load() == kSourceHighLevel) {
    face.Picture = Pick("cell-unavailable");
  } else {
    face.Picture = Pick(Model.HiLevelMixOn == 1 ? "cell-on" : "cell-off");
  }
  return true;
}

// An output's link button: the picture of the first link group that holds the output.
bool LinkFace(const FaceRequest& request, look::Face& face) {
  const int output = IndexOfId(LinkButtonIds, request.Id);
  if (output < 0) return false;
  face.Picture = LinkGroupPicture(1 << output, face.CaptionColour);
  face.Caption = LoadText(kLinkString);
  face.CaptionHeight = ScaleDpi(12);
  return true;
}

// An output's phase button: its caption tells the phase.
bool PhaseFace(const FaceRequest& request, look::Face& face) {
  const int output = IndexOfId(PhaseButtonIds, request.Id);
  if (output < 0) return false;
  face.Picture = Pick("phase");
  face.Caption = LoadText((Model.PhaseBits & 1 << output) != 0 ? kPhaseInvertedString : kPhaseZeroString);
  face.CaptionHeight = ScaleDpi(12);
  face.CaptionColour = look::kCaptionGrey;
  return true;
}

// The other push buttons; the EQ mode and delay unit buttons name the mode and unit in force.
bool PushButtonFace(const FaceRequest& request, look::Face& face) {
  for (const PushButton& button : kPushButtons) {
    if (button.Id != request.Id) continue;
    UINT string = button.String;
    if (button.Id == kEqModeButtonId)
      string = request.Inputs.PeqMode == EqMode::kGraphic ? kGeqModeString : kPeqModeString;
    if (button.Id == kDelayUnitButtonId)
      string = Model.DelayUnit == DelayShownIn::kMilliseconds ? kDelayMsString : kDelayCmString;
    face = PushFace(request.Down(), string, ScaleDpi(12));
    return true;
  }
  return false;
}

// Asked in this order; the first kind the id belongs to gives the face.
constexpr bool (*kButtonKinds[])(const FaceRequest&, look::Face&) = {
    RouteCellFace,   BandBypassFace, ChannelSelectFace, MuteFace, WindowButtonFace, PresetColumnFace,
    CurveToggleFace, BridgeFace,     HiLevelMixFace,    LinkFace, PhaseFace,        PushButtonFace,
};

}  // namespace

bool MainWindowItemFace(int id, UINT itemState, const FaceInputs& inputs, look::Face& face) {
  face = look::Face{};
  const FaceRequest request{id, itemState, inputs};
  for (const auto kind : kButtonKinds)
    if (kind(request, face)) return true;
  return false;
}
