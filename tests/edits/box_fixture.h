// Number boxes on a test main window: the window answers AfxGetMainWnd, hands the EQ and cut-off
// boxes their navigation targets and records, in order, every private message the boxes send it
// and the focus notifications of its edit controls. Input goes through the UI thread's loop as
// the screen's input does (PreTranslateMessage first, then dispatch).
#pragma once

#include "edits/number_box_targets.h"
#include "platform/clock.h"
#include "platform/edit.h"
#include "platform/winuser.h"
#include "test_support/cstring_printer.h"
#include "test_support/test_seams.h"
#include "ui/window_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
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

// How a case of a box's table works the box once it is clicked: an arrow key, a wheel turn of the
// case's Delta, the case's Typed text and then Up, or the Typed text and Enter.
enum class Act { kUp, kDown, kWheel, kTypeThenUp, kEnter };

// A case of the table of a box that holds one value: the value stored before, what is done, the
// value stored and the text shown after, and whether the coupled output was given the value.
template <typename Value>
struct StepCase {
  const wchar_t* Name;
  Value Stored;
  Act Action;
  int Delta;
  const wchar_t* Typed;
  Value StoredAfter;
  const wchar_t* TextAfter;
  bool Copied;
};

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
  // Runs a box's table. For each case, arrange(c) stores the case's value, shows it in the box and
  // returns the box; the box is clicked and worked as c.Action says (a wheel turn that changes the
  // value leaves nothing selected; Enter selects the whole text); then check(c, box) compares the
  // model, the text and the coupled output with the case. A failure names its case.
  template <typename Case, typename Arrange, typename Check>
  void RunCases(std::span<const Case> cases, Arrange arrange, Check check) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(CString(c.Name)));
      CEdit& box = arrange(c);
      Click(box);
      Work(box, c);
      check(c, box);
    }
  }
  // The messages recorded since the last call; the log is then empty.
  std::vector<Sent> Take();
  static std::vector<Sent> Only(const std::vector<Sent>& log, UINT message);

  // Works a clicked box as a case of its table says (see RunCases).
  template <typename Case>
  void Work(CEdit& box, const Case& c) {
    if (c.Action == Act::kWheel) {
      box.SetSel(0, 0);
      Wheel(c.Delta);
      if (c.StoredAfter != c.Stored) {
        EXPECT_FALSE(AllSelected(box)) << "a wheel step selects nothing";
      }
    } else if (c.Action == Act::kEnter) {
      Enter(box, c.Typed);
      EXPECT_TRUE(AllSelected(box)) << "the release of Enter selects the text";
    } else {
      if (c.Action == Act::kTypeThenUp) {
        platform::test::TypeText(c.Typed);
        Pump();
      }
      Press(c.Action == Act::kDown ? VK_DOWN : VK_UP);
    }
  }

  platform::VirtualClock TestClock{1000};
  BoxWindow MainWindow;
  int NextPlace = 0;
  std::vector<CEdit*> AttachedBoxes;
};

}  // namespace edits_test
