// The main window's routing matrix and high-level mix switch: a click changes the model and
// repaints the buttons it changed; the periodic upload takes the masks to the device.
#include "app/veltradlg.h"
#include "model/model.h"
#include "resources/resource_ids.h"
#include "routing/route_cells.h"

namespace {}  // namespace

void CVeltraDlg::OnBnClickedRouteCell(UINT id) {
  int output = 0, input = 0;
  if (FindRouteCell(static_cast<int>(id), output, input)) ToggleRouteCell(output, input);
}

void CVeltraDlg::ToggleRouteCell(int output, int input) {
  const int partner = ToggleRouteBit(output, input);
  const auto repaint = [this](int id) {
    if (CWnd* cell = GetDlgItem(id)) cell->Invalidate(TRUE);
  };
  if (partner >= 0) repaint(MixButtonIds[static_cast<std::size_t>(partner)][static_cast<std::size_t>(input)]);
  repaint(MixButtonIds[static_cast<std::size_t>(output)][static_cast<std::size_t>(input)]);
}

void CVeltraDlg::OnBnClickedHiLevelMix() {
  if (!ToggleHiLevelMix()) return;
  if (CWnd* button = GetDlgItem(kHiLevelMixSwitchId)) button->Invalidate(TRUE);
}

LRESULT CVeltraDlg::OnHiLevelMixVolume(WPARAM wParam, LPARAM) {
  Model.HiLevelMixVolume = static_cast<int>(wParam);
  return 0;
}

void CVeltraDlg::RepaintRouting(int changedRows, bool hiLevelMixSwitched) {
  for (int o = 0; o < kOutputCount; ++o) {
    if ((changedRows & 1 << o) == 0) continue;
    for (int id : MixButtonIds[static_cast<std::size_t>(o)]) {
      if (CWnd* cell = GetDlgItem(id)) cell->Invalidate(TRUE);
    }
  }
  if (!hiLevelMixSwitched) return;
  if (CWnd* button = GetDlgItem(kHiLevelMixSwitchId)) button->Invalidate(TRUE);
}
