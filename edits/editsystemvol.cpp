/*
 * Edits Model.MasterVolume and then makes the text and slider follow it. The mute state is brought
 * in line separately: at once after a wheel notch, but only on key release after an arrow or
 * Enter, so a held arrow key steps the level without touching it.
 */
#include "edits/editsystemvol.h"

#include "controls/newsliderctrl.h"
#include "edits/master_volume_text.h"
#include "model/model.h"
#include "model/mute_phase.h"
#include "model/values.h"

void CEditSystemVol::SetControls(CNewSliderCtrl* slider, CWnd* muteButton) {
  Slider = slider;
  MuteButton = muteButton;
}

void CEditSystemVol::UpdateMuteButton() {
  const std::optional<bool> muted = MarkMasterFromLevel();
  // An empty result means the mute state did not change, so the button keeps its text.
  if (muted && MuteButton != nullptr) MuteButton->SetWindowText(*muted ? L"静音" : L"非静音");
}

// The level is an attenuation, so Up subtracts: 10 becomes 9, while at 0 Up returns false and
// nothing is redrawn.
bool CEditSystemVol::StepMaster(UINT key) {
  int& level = Model.MasterVolume;
  if (key == VK_UP && level > 0) {
    --level;
  } else if (key == VK_DOWN && level < kLevelOff) {
    ++level;
  } else {
    return false;
  }
  ShowMaster();
  return true;
}

void CEditSystemVol::ShowMaster() {
  CString text;
  FormatMasterVolume(text);
  SetWindowText(text);
  if (Slider != nullptr) {
    Slider->SetPos(Model.MasterVolume);
    Slider->Invalidate(TRUE);
  }
}

void CEditSystemVol::StepByKey(UINT key) {
  StepMaster(key);
}

void CEditSystemVol::StepByWheel(UINT key, short /*delta*/) {
  if (!StepMaster(key)) return;
  SelectAllText();
  UpdateMuteButton();
}

void CEditSystemVol::CommitOnEnter() {
  const int value = ReadMasterText(Text());
  // A negative result means the text was refused; the old level stays and the text below is
  // rebuilt from it.
  if (value >= 0) {
    Model.MasterVolume = value;
    if (Slider != nullptr) {
      Slider->SetPos(value);
      Slider->Invalidate(TRUE);
    }
  }
  CString text;
  FormatMasterVolume(text);
  SetWindowText(text);
}

void CEditSystemVol::KeyBeforeDispatch(const MSG& msg) {
  if (KeyDownOf(msg) == VK_RETURN) {
    CommitOnEnter();
  } else if (KeyUpOf(msg) == VK_RETURN) {
    SelectAllText();
    UpdateMuteButton();
  }
}
