// Shared set-up of the window-core tests: a virtual clock, a clean main window, a
// plain window class that records its messages, and dialog templates.
#pragma once

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal.h"
#include "platform/wnd.h"
#include "test_support/test_seams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

// Template ids the tests register; 280 x 150 dialog units as the program's dialogs.
constexpr UINT kPlainDialog = 9001;
constexpr UINT kDialogWithControls = 9002;
constexpr int kEditA = 1001;
constexpr int kEditB = 1002;

// A question the tests send a window, answered by its message map.
constexpr UINT WM_ASK = WM_USER + 1;

inline void RegisterTestTemplates() {
  platform::DialogTemplate plain;
  plain.Id = kPlainDialog;
  plain.Language = 1033;
  plain.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  plain.Cx = 280;
  plain.Cy = 150;
  plain.FontName = L"MS Shell Dlg";
  plain.FontSize = 8;
  platform::RegisterDialogTemplate(plain);

  platform::DialogTemplate controls = plain;
  controls.Id = kDialogWithControls;
  controls.Items = {
      {kEditA, L"Edit", L"a", WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 50, 14},
      {kEditB, L"Edit", L"b", WS_VISIBLE | WS_TABSTOP, 0, 10, 30, 50, 14},
      {IDOK, L"Button", L"OK", WS_VISIBLE | WS_TABSTOP, 0, 170, 120, 50, 14},
      {IDCANCEL, L"Button", L"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 224, 120, 50, 14},
  };
  platform::RegisterDialogTemplate(controls);
}

// A top-level window that records the messages its map sees.
class RecordingWnd : public CWnd {
 public:
  std::vector<std::string>* Log = nullptr;
  std::string Name;

  // Notes what the map sees into `into`, each line headed "as:".
  void Record(std::vector<std::string>& into, std::string as) {
    Log = &into;
    Name = std::move(as);
  }

  BOOL CreateTop(const wchar_t* title, RECT rect = RECT{100, 100, 500, 400},
                 DWORD style = WS_POPUP | WS_VISIBLE, const wchar_t* className = L"VeltraTestWindow") {
    return CreateEx(0, className, title, style, rect, nullptr, 0);
  }
  BOOL CreateChild(CWnd* parent, int id, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateEx(0, L"VeltraTestWindow", L"", style, rect, parent, static_cast<UINT>(id));
  }

 protected:
  void Note(const std::string& s) {
    if (Log) Log->push_back(Name + ":" + s);
  }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&Clock);
    platform::SetMainWnd(nullptr);
    platform::test::SetUiThread();
    RegisterTestTemplates();
  }
  void TearDown() override {
    for (HWND h : platform::test::TopLevelWindows()) DestroyWindow(h);
    platform::PumpPending();
    platform::SetMainWnd(nullptr);
    platform::SetClock(nullptr);
  }
  // Moves virtual time on and handles everything that became ready.
  void Run(std::uint64_t ms, std::uint64_t step = 1) {
    for (std::uint64_t t = 0; t < ms; t += step) {
      Clock.Advance(step);
      platform::PumpPending();
    }
  }

  platform::VirtualClock Clock;
};

}  // namespace coretest
