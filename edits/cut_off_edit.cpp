/*
 * Edits one crossover frequency in place: the box keeps no copy of the number, and Kind decides
 * which of the two filters it works on. A key step changes the model first, then the text, then
 * the coupled outputs. Enter leaves the storing to CommitFreqText.
 */
#include "edits/cut_off_edit.h"

#include "edits/eq_freq_edit.h"
#include "edits/number_box_targets.h"
#include "model/link_copy.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"

// Returns a reference into the model, so StepFrequency changes the selected output's value
// directly.
int& CutOffEdit::Stored() const {
  const int c = Model.CurrentChannel;
  return Kind == kHighPassTarget ? Model.HighPassFreqs[c] : Model.LowPassFreqs[c];
}

void CutOffEdit::ShowStored() {
  SetWindowText(FrequencyText(Stored()));
}

void CutOffEdit::StepByKey(UINT key) {
  // At a bound nothing moved, so neither the text nor the coupled outputs are touched.
  if (!StepFrequency(Stored(), key)) return;
  ShowStored();
  if (Kind == kHighPassTarget) {
    LinkHighPassFreq();
  } else {
    LinkLowPassFreq();
  }
}

void CutOffEdit::StepByWheel(UINT key, short /*delta*/) {
  StepByKey(key);
}

void CutOffEdit::CommitOnEnter() {
  const auto shown = CommitFreqText(Text(), 0, Kind);
  if (!shown) return;
  SetWindowText(*shown);
  SelectAllText();
}

void CutOffEdit::KeyBeforeDispatch(const MSG& msg) {
  const UINT key = KeyDownOf(msg);
  if (key == VK_RETURN) {
    CommitOnEnter();
  } else if (KeyUpOf(msg) == VK_RETURN) {
    SelectAllText();
  } else if (key == VK_LEFT || key == VK_RIGHT) {
    if (NumberBoxTargets* targets = MainWindowTargets()) {
      HandFocusTo(Kind == kHighPassTarget ? targets->LowPassEdit() : targets->HighPassEdit());
    }
  }
}
