// CEditSystemVol: the master volume box of the main window. It edits MasterVolume (an
// attenuation 0..60 dB, 60 OFF) itself and keeps the master slider and the master mute state
// (bit 0x40 of MuteBits and the mute button's text, "静音" muted, "非静音" not) in step:
// - Up lowers the attenuation by 1 while above 0, Down raises it while below 60; the text
//   becomes FormatMasterVolume's and the slider moves and is redrawn. Releasing the key selects
//   the text and brings the mute state in line (UpdateMuteButton).
// - A wheel notch on the focused box (+120 louder, -120 softer) does the same at once, the
//   selection and the mute state included.
// - Enter reads the text: at most 3 characters; "OFF" in any case 60, '-' and two digits up to
//   59, '-' and one digit, "0" 0; a value taken is stored (also when equal) and the slider
//   follows; the text is then always FormatMasterVolume's. Releasing Enter selects the text and
//   brings the mute state in line.
// It sends no message and takes part in no focus navigation.
#pragma once

#include "edits/number_box.h"

class CNewSliderCtrl;

class CEditSystemVol : public NumberBox {
 public:
  // The master slider and the master mute button; called once, before the box takes input.
  void SetControls(CNewSliderCtrl* slider, CWnd* muteButton);
  // MasterVolume 60: sets bit 0x40 and the text "静音"; any other level, while the bit is set:
  // clears it and sets "非静音"; otherwise nothing.
  void UpdateMuteButton();

 protected:
  void StepByKey(UINT key) override;
  void StepByWheel(UINT key, short delta) override;
  void KeyBeforeDispatch(const MSG& msg) override;
  void ArrowReleased() override { UpdateMuteButton(); }

 private:
  // One dB louder (VK_UP) or softer (VK_DOWN); true when the level moved.
  bool StepMaster(UINT key);
  // The text and the slider from MasterVolume.
  void ShowMaster();
  void CommitOnEnter();

  CNewSliderCtrl* Slider = nullptr;
  CWnd* MuteButton = nullptr;
};
