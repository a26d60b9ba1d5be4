// The main window's side of the response curve view: handing it the model's curve data and
// removing its drag hook when the window closes.
#include "app/veltradlg.h"
#include "controls/drag_hook.h"
#include "model/model.h"

void CVeltraDlg::RefreshCurveView(BOOL redraw) {
  const int o = Model.CurrentChannel;
  constexpr int kAll = kOutputCount * kBandCount;
  RECT client{};  // stays empty while the view has no window yet
  CurveView.GetClientRect(&client);
  CurveView.SetCurrentQs(Model.BandQs[o], kBandCount);
  CurveView.SetCurrentFrequencies(Model.BandFreqs[o], kBandCount);
  CurveView.SetCurrentGains(Model.BandGains[o], kBandCount);
  CurveView.SetChannelQs(&Model.BandQs[0][0], kAll);
  CurveView.SetChannelFrequencies(&Model.BandFreqs[0][0], kAll);
  CurveView.SetChannelGains(&Model.BandGains[0][0], kAll);
  CurveView.SetPlotRect(client);
  CurveView.SetCrossover(Model.HighPassFreqs[o], Model.LowPassFreqs[o], Model.HighPassSlopes[o],
                         Model.LowPassSlopes[o], Model.HighPassTypes[o], Model.LowPassTypes[o], FALSE);
  CurveView.SetAllCrossovers(Model.HighPassFreqs, Model.LowPassFreqs, Model.HighPassSlopes,
                             Model.LowPassSlopes, Model.HighPassTypes, Model.LowPassTypes);
  CurveView.SetCurrentChannel(o, redraw);
  CurveView.SetMarkerHighlight(-1);
  CurveView.m_nHoverBand = -1;
  CurveView.m_nHoverMarker = -1;
  CurveView.SetEditMode(PeqMode != 0 ? 1 : 0);
}

void CVeltraDlg::RemoveDragHook() {
  ::RemoveDragHook(CurveView.m_hWnd);
}
