// The main window's side of output levels and the master volume: a slider move, a stepped or
// typed level and a typed master level reach the model, the coupled outputs take the level,
// and every output touched shows it on its slider, in its box and in its mute marking.
#include "app/veltradlg.h"
#include "edits/master_text.h"
#include "model/coupling.h"
#include "model/model.h"
#include "model/mute_phase.h"
#include "model/values.h"
#include "resources/id_index.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

namespace {

bool IsOutput(int k) {
  return k >= 0 && k < kOutputCount;
}

// Keeps the output's bit in Model.MuteBits and its button's text in step. The bit is written even
// when the button is null; only the text needs the window.
void SetMuteMark(CWnd* button, int bit, bool muted) {
  if (muted) {
    Model.MuteBits |= bit;
  } else {
    Model.MuteBits &= ~bit;
  }
  if (button != nullptr) button->SetWindowText(muted ? kMutedText : kNotMutedText);
}

}  // namespace

// Takes the shown state from the button's text, not from the bits, and acts only where that text
// disagrees with the level. A level of kLevelOff under kNotMutedText becomes marked, another level
// under kMutedText becomes unmarked, and any other text leaves bit and button alone.
void UpdateMuteText(CWnd* muteButton, int output) {
  if (!IsOutput(output) || muteButton == nullptr) return;
  CString text;
  muteButton->GetWindowText(text);
  const bool off = Model.OutputVolumes[output] == kLevelOff;
  if (text == kNotMutedText && off) SetMuteMark(muteButton, MuteBitOf(output), true);
  if (text == kMutedText && !off) SetMuteMark(muteButton, MuteBitOf(output), false);
}

// One output's slider and box from its level.
void CVeltraDlg::ShowOutputLevel(int output) {
  LevelSliders[output].SetPos(Model.OutputVolumes[output]);
  LevelSliders[output].Invalidate(TRUE);
  ShowChannelLevelText(output, GainEditIds[output]);
}

// SetFaderLevel does the coupling and answers with two bit masks: Reached for the outputs whose
// level must be redrawn, Marked for those whose mute text must follow. A mask of 5 means outputs 0
// and 2. Only texts are set here, and they all follow the level of the slider that was moved.
void CVeltraDlg::OnLevelSlider(int k) {
  const int level = LevelSliders[k].GetPos();
  const FaderReach reach = SetFaderLevel(k, level);
  for (int m = 0; m < kOutputCount; ++m) {
    if ((reach.Reached & 1 << m) != 0) ShowOutputLevel(m);
  }
  for (int m = 0; m < kOutputCount; ++m) {
    if ((reach.Marked & 1 << m) == 0) continue;
    if (CWnd* button = GetDlgItem(MuteButtonIds[m]))
      button->SetWindowText(level == kLevelOff ? kMutedText : kNotMutedText);
  }
  // The levels are shown first, so the selection covers the new text and typing replaces it.
  if (CWnd* box = GetDlgItem(GainEditIds[k])) {
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, -1);
  }
}

void CVeltraDlg::OnMasterSlider() {
  Model.MasterVolume = MasterSlider.GetPos();
  ShowMasterVolume();
  if (CWnd* box = GetDlgItem(kMasterEditId)) {
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, -1);
  }
  MarkMasterByLevel();
}

// An empty result leaves the button's text as it stands.
void CVeltraDlg::MarkMasterByLevel() {
  const std::optional<bool> muted = MarkMasterFromLevel();
  CWnd* button = GetDlgItem(kMasterMuteButtonId);
  if (muted && button != nullptr) button->SetWindowText(*muted ? kMutedText : kNotMutedText);
}

// The handlers read the position from the slider itself, so the position argument only goes on to
// the base class.
void CVeltraDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  const int id = bar != nullptr ? bar->GetDlgCtrlID() : 0;
  if (const int k = IndexOfId(LevelSliderIds, id); k >= 0) {
    OnLevelSlider(k);
  } else if (id == kMasterSliderId) {
    OnMasterSlider();
  } else if (const int band = IndexOfId(kBandSliderIds, id); band >= 0) {
    OnBandSlider(band, BandSliders[band], kBandGainEditIds[band]);
  }
  CDialogEx::OnVScroll(code, position, bar);
}

void CVeltraDlg::OnEnKillfocusGain(UINT id) {
  const int k = IndexOfId(GainEditIds, static_cast<int>(id));
  if (k >= 0) SendMessage(WM_VALUE_ENTERED, static_cast<WPARAM>(k), 0);
}

// The model must hold the new levels before this message is sent; the handler only shows them.
LRESULT CVeltraDlg::OnValueStepped(WPARAM wParam, LPARAM) {
  const int k = static_cast<int>(wParam);
  if (!IsOutput(k)) return 0;
  const int members = CoupledOutputs(k);
  const bool group = LinkGroupOf(k) >= 0;
  for (int m = 0; m < kOutputCount; ++m) {
    if ((members & 1 << m) == 0) continue;
    ShowOutputLevel(m);
    // In a link group every member's mark is rewritten from its level. Elsewhere it changes only
    // where text and level disagree.
    if (group) {
      SetMuteMark(GetDlgItem(MuteButtonIds[m]), MuteBitOf(m), Model.OutputVolumes[m] == kLevelOff);
    } else {
      UpdateMuteText(GetDlgItem(MuteButtonIds[m]), m);
    }
  }
  return 0;
}

// An accepted text takes the same path as a stepped value. Otherwise the box is refilled from the
// model, so rejected text does not stay.
LRESULT CVeltraDlg::OnValueEntered(WPARAM wParam, LPARAM) {
  const int k = static_cast<int>(wParam);
  if (!IsOutput(k)) return 0;
  CString text;
  GetDlgItemText(GainEditIds[k], text);
  if (ParseLevelText(text, k, 0) == 1) {
    SendMessage(WM_VALUE_STEPPED, static_cast<WPARAM>(k), 0);
  } else {
    ShowChannelLevelText(k, GainEditIds[k]);
  }
  return 0;
}

void CVeltraDlg::OnEnKillfocusSystemVol() {
  CString text;
  GetDlgItemText(kMasterEditId, text);
  const int level = ParseMasterText(text, Model.MasterVolume);
  // A negative result means that no level was taken. The box is rewritten below in either case.
  if (level >= 0) {
    Model.MasterVolume = level;
    MasterSlider.SetPos(level);
    MasterSlider.Invalidate(TRUE);
    MarkMasterByLevel();
  }
  CString shown;
  FormatMasterVolume(shown);
  SetDlgItemText(kMasterEditId, shown);
}

void CVeltraDlg::OnBnClickedSystemMute() {
  CWnd* button = GetDlgItem(kMasterMuteButtonId);
  CString text;
  if (button != nullptr) button->GetWindowText(text);
  // Any text other than kNotMutedText unmutes.
  const bool mute = text == kNotMutedText;
  MuteMaster(mute);
  if (button != nullptr) button->SetWindowText(mute ? kMutedText : kNotMutedText);
  ShowMasterVolume();
}
