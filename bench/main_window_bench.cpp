// A full repaint of the main window at DPI class 0 (96 DPI) and 4 (192 DPI, 2347 x 1450 px),
// headless: the background, every owner-drawn button, label, box, slider, combo box and the curve
// view.
#include "app/veltradlg.h"
#include "link/link_host.h"
#include "platform/display.h"
#include "platform/thread_language.h"
#include "test_support/test_seams.h"
#include "ui/program_globals.h"

#include <benchmark/benchmark.h>

namespace {

// The window paints itself in the benchmark's loop once it is up, then closes.
class PaintedWindow : public CVeltraDlg {
 public:
  explicit PaintedWindow(benchmark::State& state) : State(state) {}

 protected:
  // No device answers here: the window goes on offline at once instead of waiting in the start-up
  // dialog for one.
  bool RunStartupDialog() override { return false; }
  BOOL OnInitDialog() override {
    const BOOL result = CVeltraDlg::OnInitDialog();
    SetTimer(kRunTimer, 50, nullptr);
    return result;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kRunTimer) {
      CVeltraDlg::OnTimer(id);
      return;
    }
    KillTimer(kRunTimer);
    for (auto _ : State)
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PostMessage(WM_CLOSE);
  }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kRunTimer = 98;
  benchmark::State& State;
};

BEGIN_MESSAGE_MAP(PaintedWindow, CVeltraDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

void BmMainWindowFullRepaint(benchmark::State& state, int dpi) {
  platform::test::SetUiThread();
  platform::SetDpiSetting(dpi);
  UiLanguageId = 1033;
  SetThreadUILanguage(1033);
  LinkSettings settings;
  settings.TcpAddress = "127.0.0.1";
  // Nothing listens there: the window runs offline.
  settings.TcpPort = 9;
  PaintedWindow window(state);
  window.UseLinkSettings(settings);
  window.DoModal();
  platform::SetDpiSetting(0);
}
BENCHMARK_CAPTURE(BmMainWindowFullRepaint, Class0, 96)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BmMainWindowFullRepaint, Class4, 192)->Unit(benchmark::kMillisecond);

}  // namespace
