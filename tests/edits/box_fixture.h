// Number boxes on a test main window: the window answers AfxGetMainWnd, hands the EQ and cut-off
// boxes their navigation targets and records, in order, every private message the boxes send it
// and the focus notifications of its edit controls. Input goes through the UI thread's loop as
// the screen's input does (PreTranslateMessage first, then dispatch).
#pragma once

#include "edits/number_box_targets.h"
#include "link/window_messages.h"
#include "platform/clock.h"
#include "platform/edit.h"
#include "platform/winuser.h"
#include "test_support/test_seams.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace edits_test {

// One message a box sent, or one focus notification of an edit (WM_COMMAND: wParam the
// notification code, lParam the control id).
struct Sent {
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sent& sent);

Sent FocusNote(UINT code, int id);

class BoxWindow : public CWnd, public NumberBoxTargets {
 public:
  std::vector<Sent> Log;
  // Runs for each private message after it is logged; its result is the message's result.
  std::function<void(const Sent&)> MessageHook;
  // Runs for each EN_SETFOCUS and EN_KILLFOCUS of an edit, after it is logged.
  std::function<void(UINT code, int id)> FocusNoteHook;
  CWnd* Freq[31] = {};
  CWnd* Gain[31] = {};
  CWnd* Q[31] = {};
  CWnd* HighPass = nullptr;
  CWnd* LowPass = nullptr;

  CWnd* FreqEditOfBand(int band) override { return Freq[band]; }
  CWnd* GainEditOfBand(int band) override { return Gain[band]; }
  CWnd* QEditOfBand(int band) override { return Q[band]; }
  CWnd* HighPassEdit() override { return HighPass; }
  CWnd* LowPassEdit() override { return LowPass; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes an edit control of the template's kind (centred, auto-scrolled, no border) with the
  // id on the window, at the next free place, and attaches the box to it.
  void Attach(CEdit& box, int id);
  // The same on another parent window.
  static void AttachTo(CWnd& parent, CEdit& box, int id, int x, int y);

  static void Pump();
  static void Press(UINT vk);
  // A key held: one press and `repeats` auto-repeated key-downs, not yet released.
  static void Hold(UINT vk, int repeats);
  static void Release(UINT vk);
  static void Wheel(int delta);
  void Click(const CWnd& box);
  // Clicks the box (which selects its text), types the text over it and presses Enter.
  void Enter(const CWnd& box, const wchar_t* text);
  static CString Text(const CWnd& box);
  static void SetText(CWnd& box, const wchar_t* text);
  // Whether the box holds the focus with its whole text selected.
  static bool AllSelected(const CWnd& box);
  // The messages recorded since the last call; the log is then empty.
  std::vector<Sent> Take();
  static std::vector<Sent> Only(const std::vector<Sent>& log, UINT message);

  platform::VirtualClock TestClock{1000};
  BoxWindow MainWindow;
  int NextPlace = 0;
  std::vector<CEdit*> AttachedBoxes;
};

}  // namespace edits_test

// Shows a text in a failure message.
inline void PrintTo(const CString& text, std::ostream* out) {
  *out << '"';
  for (wchar_t c : text.Str()) {
    if (c < 0x80) {
      *out << static_cast<char>(c);
    } else {
      *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
  }
  *out << '"';
}
