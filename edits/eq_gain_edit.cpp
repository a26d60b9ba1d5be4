/*
 * Edits one band's gain code in the model and keeps the box's text and its slider in step with it.
 * A key step links the new code to the coupled channels before it redraws.
 */
#include "edits/eq_gain_edit.h"

#include "controls/newsliderctrl.h"
#include "model/link_copy.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"

void EqGainEdit::ShowStored() {
  CString text;
  FormatEqGain(text, Band());
  SetWindowText(text);
}

void EqGainEdit::MoveSlider() {
  if (Slider != nullptr) Slider->SetPos(Model.BandGains[Model.CurrentChannel][Band()]);
}

void EqGainEdit::StepByKey(UINT key) {
  int& code = Model.BandGains[Model.CurrentChannel][Band()];
  const auto value = static_cast<unsigned>(code);
  // Up lowers the code and Down raises it: Up takes 5 to 4 and stops at 0.
  if (key == VK_UP && value > 0) {
    --code;
  } else if (key == VK_DOWN && value < static_cast<unsigned>(kGainCodeMax)) {
    ++code;
  } else {
    return;
  }
  LinkBandGain(Band());
  ShowStored();
  MoveSlider();
}

void EqGainEdit::StepByWheel(UINT key, short /*delta*/) {
  StepByKey(key);
}

void EqGainEdit::CommitOnEnter() {
  CString shown;
  // The text is rewritten whatever the result; only the slider move depends on it.
  if (CommitGainText(Band(), Text(), shown)) MoveSlider();
  SetWindowText(shown);
  SelectAllText();
}
