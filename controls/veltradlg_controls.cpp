// The main window's side of the response curve view: handing it the model's curve data and
// removing its drag hook when the window closes.
#include "app/veltradlg.h"
#include "controls/drag_hook.h"
#include "model/model.h"

#include <algorithm>

void CVeltraDlg::RefreshCurveView(BOOL redraw) {
  const int o = Model.CurrentChannel;
  constexpr int kAll = kOutputCount * kBandCount;
  RECT client{};  // stays empty while the view has no window yet
  CurveView.GetClientRect(&client);
  CurveView.SetCurrentQs(Model.BandQs[o], kBandCount);
  CurveView.SetCurrentFrequencies(Model.BandFreqs[o], kBandCount);
  CurveView.SetCurrentGains(Model.BandGains[o], kBandCount);
  // The view copies say what the view now holds: older ones equal to a value read later would
  // hide that value from the curve sync, which would then read the view's curve back over it.
  std::copy_n(Model.BandQs[o], kBandCount, Model.ShownBandQs[o]);
  std::copy_n(Model.BandFreqs[o], kBandCount, Model.ShownBandFreqs[o]);
  std::copy_n(Model.BandGains[o], kBandCount, Model.ShownBandGains[o]);
  CurveView.SetChannelQs(&Model.BandQs[0][0], kAll);
  CurveView.SetChannelFrequencies(&Model.BandFreqs[0][0], kAll);
  CurveView.SetChannelGains(&Model.BandGains[0][0], kAll);
  CurveView.SetPlotRect(client);
  HandCutOffsToView(o, FALSE);
  CurveView.SetCurrentChannel(o, redraw);
  CurveView.SetMarkerHighlight(-1);
  CurveView.m_nHoverBand = -1;
  CurveView.m_nHoverMarker = -1;
  CurveView.SetEditMode(PeqMode != EqMode::kGraphic ? 1 : 0);
}

void CVeltraDlg::RemoveDragHook() {
  ::RemoveDragHook(CurveView.m_hWnd);
}
