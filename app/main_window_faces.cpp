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

bool MainWindowItemFace(int id, UINT itemState, const FaceInputs& inputs, look::Face& face) {
  face = look::Face{};
  const bool down = (itemState & ODS_SELECTED) != 0;
  int output = -1, input = -1;
  if (FindRouteCell(id, output, input)) {
    face.Picture = Pick((Model.RouteMasks[output] & 1 << input) != 0 ? "cell-on" : "cell-off");
    return true;
  }
  if (const int band = IndexOfId(BandButtonIds, id); band >= 0) {
    face.Picture =
        Pick(Model.BandGains[Model.CurrentChannel][band] == kGainCodeFlat ? "band-bypassed" : "band-active");
    return true;
  }
  if (output = IndexOfId(ChannelSelectIds, id); output >= 0) {
    face.Picture = ChannelPicture(output, ChannelLooksSelected(output));
    face.Caption = ChannelButtonName(output);
    face.CaptionHeight = ScaleDpi(16);
    face.CaptionColour = look::kBrightText;
    face.LeftWhenWide = true;
    return true;
  }
  if (const int bit = MuteBitOfButton(id); bit >= 0) {
    face.Picture = MutePicture(bit);
    return true;
  }
  if (id == kMinimizeButtonId || id == kCloseButtonId) {
    const bool close = id == kCloseButtonId;
    face.Picture =
        Pick(close ? (down ? "close-down" : "close-up") : (down ? "minimise-down" : "minimise-up"));
    return true;
  }
  if (const int i = IndexOfId(kPresetColumnIds, id); i >= 0) {
    face = PushFace(down, kPresetColumnStrings[i], ScaleDpi(16));
    return true;
  }
  if (output = IndexOfId(ChannelHeaderIds, id); output >= 0) {
    constexpr int kOverlayHeights[5] = {10, 12, 16, 16, 18};
    const bool on = (inputs.OverlayMask & 1 << output) != 0;
    face.Picture = Pick(on ? "overlay-ch" + std::to_string(output + 1) : std::string("overlay-off"));
    face.Caption = LoadText(kChannelLabelStrings[output]);
    face.CaptionHeight = kOverlayHeights[Class()];
    // Lit, the face takes the colour of the output's curve; the caption the colour that reads on it.
    const veltra::skin::CurveColour c = veltra::skin::kCurveColours[static_cast<std::size_t>(output)];
    face.CaptionColour = on ? look::CaptionOn(RGB(c.R, c.G, c.B)) : look::kCaptionGrey;
    return true;
  }
  if (const int pair = IndexOfId(kBridgeButtonIds, id); pair >= 0) {
    if ((itemState & ODS_DISABLED) != 0) {
      face.Picture = Pick("bridge-disabled");
    } else {
      face.Picture = Pick(BridgeFlagOf(pair) == 1 ? "bridge-on" : "bridge-off");
    }
    return true;
  }
  if (id == kHiLevelMixSwitchId) {
    if (Model.InputSource.load() == kSourceHighLevel) {
      face.Picture = Pick("cell-unavailable");
    } else {
      face.Picture = Pick(Model.HiLevelMixOn == 1 ? "cell-on" : "cell-off");
    }
    return true;
  }
  if (output = IndexOfId(LinkButtonIds, id); output >= 0) {
    face.Picture = LinkGroupPicture(1 << output, face.CaptionColour);
    face.Caption = LoadText(kLinkString);
    face.CaptionHeight = ScaleDpi(12);
    return true;
  }
  if (output = IndexOfId(PhaseButtonIds, id); output >= 0) {
    face.Picture = Pick("phase");
    face.Caption = LoadText((Model.PhaseBits & 1 << output) != 0 ? kPhaseInvertedString : kPhaseZeroString);
    face.CaptionHeight = ScaleDpi(12);
    face.CaptionColour = look::kCaptionGrey;
    return true;
  }
  for (const PushButton& button : kPushButtons) {
    if (button.Id != id) continue;
    UINT string = button.String;
    if (id == kEqModeButtonId) string = inputs.PeqMode == EqMode::kGraphic ? kGeqModeString : kPeqModeString;
    if (id == kDelayUnitButtonId)
      string = Model.DelayUnit == DelayShownIn::kMilliseconds ? kDelayMsString : kDelayCmString;
    face = PushFace(down, string, ScaleDpi(12));
    return true;
  }
  return false;
}
