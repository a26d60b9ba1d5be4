// The main window's choice of the device's input source: from its source combo box at every
// selection change, or from the source dialog after OK. Either way the source goes to
// InputSource and to the device at once; the status timer then shows it in the labels. Without a
// device ready the choice is refused and the combo shows the source in use again.
#include "app/veltradlg.h"
#include "link/device_commands.h"
#include "model/model.h"
#include "presets/device_guard.h"
#include "presets/inputaudiosource.h"

namespace {

// The combo box's items 0..4 are the sources 1, 2, 3, 5 and 9.
constexpr int kComboSources[] = {1, 2, 3, 5, 9};

}  // namespace

void CVeltraDlg::OnSelchangeInputSource() {
  const int item = SourceCombo.GetCurSel();
  if (item < 0 || item >= static_cast<int>(std::size(kComboSources))) return;
  if (RefusedWithoutDevice(*this)) {
    // The combo goes back to the source in use.
    ShowInputSourceCombo();
    return;
  }
  Model.InputSource = kComboSources[item];
  SendInputSource();
}

void CVeltraDlg::OnSelectInputSource() {
  if (RefusedWithoutDevice(*this)) return;
  CInputAudioSource InputAudioSrc(Model.InputSource.load() - 1);
  if (InputAudioSrc.DoModal() != IDOK || RefusedWithoutDevice(*this)) return;
  Model.InputSource = InputAudioSrc.GetSourceIndex() + 1;
  SendInputSource();
}

void CVeltraDlg::OnBnClickedSource() {
  OnSelectInputSource();
}
