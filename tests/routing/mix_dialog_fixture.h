// The input mixing dialog run modally on the test thread with the program's template, strings
// and skin, at a chosen DPI and language; a script runs inside its loop. Input goes through the
// UI thread's loop as the screen's input does.
#pragma once

#include "link/link_reset.h"
#include "model/inputs.h"
#include "model/model.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/thread_language.h"
#include "platform/ui_controls.h"
#include "resources/resource_ids.h"
#include "routing/dialogchinputvol.h"
#include "test_support/cstring_printer.h"
#include "test_support/test_seams.h"
#include "ui/control_places.h"
#include "ui/dpi.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace mix_dialog_test {

// "-12dB", "0dB": a level's text.
inline CString LevelText(int level) {
  CString text;
  text.Format(level == 0 ? L"%ddB" : L"-%ddB", level);
  return text;
}

class ScriptedMixDialog : public CDialogChInputVol {
 public:
  std::function<void(ScriptedMixDialog&)> Script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CDialogChInputVol::OnInitDialog();
    if (Script) platform::test::PostToUiThread([this] { Script(*this); });
    return result;
  }
};

class MixDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLinkToLoadState();
    platform::SetClock(&Clock);
    Clock.SetAutoAdvance(true);
    platform::test::SetUiThread();
    platform::RegisterStandardControls();
    SetThreadUILanguage(1033);
    UseDpi(96);
  }
  void TearDown() override {
    platform::SetDpiSetting(96);
    ScreenDpiX = 0;
    MixTitleHeight = 66;
    SetThreadUILanguage(0);
    platform::SetClock(nullptr);
    ResetLinkToLoadState();
  }

  // The screen's DPI, as the main window would have read it, with the title strip of its class.
  static void UseDpi(int dpi) {
    constexpr int kTitleHeights[5] = {32, 41, 50, 56, 66};
    platform::SetDpiSetting(dpi);
    ScreenDpiX = dpi;
    MixTitleHeight = kTitleHeights[DPI_CLASS(dpi)];
  }
  // The model by the number the device tells it by (ModelCode).
  static void UseModel(int model, int altInputLayout = 0) {
    Model.ModelCode = static_cast<DeviceModel>(model);
    Model.AltInputLayout = static_cast<BYTE>(altInputLayout);
  }

  // Opens the dialog, runs `script` in its loop and closes the dialog with Esc unless the script
  // closed it; returns DoModal's result.
  static INT_PTR WithDialog(const std::function<void(ScriptedMixDialog&)>& script) {
    ScriptedMixDialog dlg;
    bool ran = false;
    dlg.Script = [&](ScriptedMixDialog& d) {
      platform::PumpPending();
      script(d);
      ran = true;
      if (IsOpen(d)) d.EndDialog(IDCANCEL);
      // The script runs as a posted task, which wakes no loop: a message lets the dialog's loop
      // see that it ended, also when the script's own pumping took the one its end posted.
      d.PostMessage(WM_NULL);
    };
    const INT_PTR result = dlg.DoModal();
    EXPECT_TRUE(ran);
    return result;
  }

  // Shown, and so not ended.
  static bool IsOpen(const CWnd& dlg) { return platform::test::Visible(dlg.GetSafeHwnd()); }

  static HWND Edit(const CWnd& dlg, int output, int input) {
    return platform::test::FindChild(dlg.GetSafeHwnd(), ChInputVolEditIds[output][input]);
  }
  static HWND Slider(const CWnd& dlg, int output, int input) {
    return platform::test::FindChild(dlg.GetSafeHwnd(), ChInputVolSliderIds[output][input]);
  }
  static int Level(int output, int input) { return Model.MixLevels[output][InputBitToMixSlot(1 << input)]; }
  static int& LevelAt(int output, int input) {
    return Model.MixLevels[output][InputBitToMixSlot(1 << input)];
  }
  static int SliderPos(HWND slider) { return static_cast<int>(SendMessage(slider, TBM_GETPOS, 0, 0)); }
  static CString Text(HWND hwnd) { return platform::test::WindowText(hwnd); }
  // A rectangle in the dialog's client coordinates.
  static RECT ClientRectOf(const CWnd& dlg, HWND control) {
    RECT r = platform::test::WindowRect(control);
    MapWindowPoints(nullptr, dlg.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  void Pump() { platform::PumpPending(); }
  void Click(HWND hwnd, POINT at = POINT{6, 6}) {
    // Far from any earlier click, so as not to make a double click with it.
    Clock.Advance(1000);
    platform::test::ClickWindow(hwnd, at);
    Pump();
  }
  void Press(UINT vk) {
    platform::test::PressKey(vk);
    Pump();
  }
  // Clicks the box (which selects its text), types over it and presses Enter.
  void Enter(HWND box, const wchar_t* text) {
    Click(box);
    platform::test::TypeText(text);
    Pump();
    Press(VK_RETURN);
  }
  static bool AllSelected(HWND box) {
    DWORD start = 0, end = 0;
    SendMessage(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return platform::test::Focus() == box && start == 0 && static_cast<int>(end) == Text(box).GetLength();
  }

  platform::VirtualClock Clock{1000};
};

}  // namespace mix_dialog_test
