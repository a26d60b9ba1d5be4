/*
 * Edits one band's frequency of the selected channel directly in the model. A successful step is
 * shown first and then copied to the linked channels.
 */
#include "edits/eq_freq_edit.h"

#include "model/link_copy.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"

// The bound is tested before the change: Up takes 19999 to 20000, and the next Up returns false
// and leaves hz alone.
bool StepFrequency(int& hz, UINT key) {
  const auto value = static_cast<unsigned>(hz);
  if (key == VK_UP && value < static_cast<unsigned>(kMaxFreq)) {
    ++hz;
  } else if (key == VK_DOWN && value > static_cast<unsigned>(kMinFreq)) {
    --hz;
  } else {
    return false;
  }
  return true;
}

void EqFreqEdit::ShowStored() {
  SetWindowText(FrequencyText(Model.BandFreqs[Model.CurrentChannel][Band()]));
}

void EqFreqEdit::StepByKey(UINT key) {
  if (!StepFrequency(Model.BandFreqs[Model.CurrentChannel][Band()], key)) return;
  ShowStored();
  LinkBandFreq(Band());
}

void EqFreqEdit::StepByWheel(UINT key, short /*delta*/) {
  StepByKey(key);
}

void EqFreqEdit::CommitOnEnter() {
  // An empty result leaves the typed text standing.
  if (const auto shown = CommitFreqText(Text(), Band(), 0)) SetWindowText(*shown);
}
