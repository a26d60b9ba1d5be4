#include "edits/editsystemvol.h"

#include "controls/newsliderctrl.h"
#include "model/model.h"
#include "model/values.h"

namespace {

constexpr int kMasterMuted = 1 << kMasterMuteBit;

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

bool IsLetter(wchar_t c, wchar_t upper) {
  return c == upper || c == upper + (L'a' - L'A');
}

}  // namespace

int ReadMasterText(const CString& text) {
  const std::wstring& t = text.Str();
  if (t.size() == 3 && IsLetter(t[0], L'O') && IsLetter(t[1], L'F') && IsLetter(t[2], L'F')) return kLevelOff;
  if (t.size() == 3 && t[0] == L'-' && IsDigit(t[1]) && IsDigit(t[2])) {
    const int value = (t[1] - L'0') * 10 + (t[2] - L'0');
    return value < kLevelOff ? value : -1;
  }
  if (t.size() == 2 && t[0] == L'-' && IsDigit(t[1])) return t[1] - L'0';
  if (t == L"0") return 0;
  return -1;
}

void CEditSystemVol::SetControls(CNewSliderCtrl* slider, CWnd* muteButton) {
  Slider = slider;
  MuteButton = muteButton;
}

void CEditSystemVol::UpdateMuteButton() {
  if (Model.MasterVolume == kLevelOff) {
    Model.MuteBits |= kMasterMuted;
    if (MuteButton != nullptr) MuteButton->SetWindowText(L"静音");
  } else if ((Model.MuteBits & kMasterMuted) != 0) {
    Model.MuteBits &= ~kMasterMuted;
    if (MuteButton != nullptr) MuteButton->SetWindowText(L"非静音");
  }
}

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
