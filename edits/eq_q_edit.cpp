/*
 * Steps or commits one band's Q in the model, then links it and shows it with two decimals.
 */
#include "edits/eq_q_edit.h"

#include "model/link_copy.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"

void EqQEdit::LinkAndShow() {
  CString text;
  text.Format(L"%.2lf", Model.BandQs[Model.CurrentChannel][Band()]);
  LinkBandQ(Band());
  SetWindowText(text);
}

void EqQEdit::StepByKey(UINT key) {
  if (StepQIndex(key, Band()) == 1) LinkAndShow();
}

// The wheel works from delta here, not from the key.
void EqQEdit::StepByWheel(UINT /*key*/, short delta) {
  if (WheelQIndex(delta, Band()) == TRUE) LinkAndShow();
}

void EqQEdit::CommitOnEnter() {
  CheckQText(Band(), Text());
  // Runs whatever CheckQText decided, so the box ends up showing the stored Q.
  LinkAndShow();
  SelectAllText();
}
