// The delay boxes by key, wheel and typed text: the step they hold, the text they show, what they
// tell the main window, and where Left and Right send the focus.
#include "box_fixture.h"
#include "edits/editdelay.h"
#include "edits/output_delay_boxes.h"
#include "model/model.h"

namespace edits_test::delay_keys {
namespace {

// The fixture attaches two delay boxes of different classes under the control ids 1002 and 1237,
// which come back in the focus notes. The case table runs on BoxCh7; the tests on BoxCh1 pass
// SetDelayStep a second argument.
class DelayKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(BoxCh1, 1002);
    Attach(BoxCh7, 1237);
  }
  CEditDelayFL BoxCh1;
  CEditDelay BoxCh7;
};

// kWheel240 and kWheel60 are turns of two notches and of half a notch. Neither may step a box: a
// step needs exactly 120 or -120.
enum class Act { kUp, kDown, kWheelUp, kWheelDown, kWheel240, kWheel60, kType };

// Typed is read just for kType and is nullptr in the other rows. ChangedMessages is the number of
// WM_DELAY_CHANGED messages the action may cause.
struct DelayCase {
  const char* Name;
  DelayShownIn Unit;
  int Step;
  Act Action;
  const wchar_t* Typed;
  int StepAfter;
  const wchar_t* TextAfter;
  int ChangedMessages;
};

// A step is 1/48 ms, so 599 steps show as 12.479. Centimetres come from the rounded milliseconds
// times 34: step 1 is 0.021 ms and shows 0.714, not 34/48 = 0.708. Typed text is limited to 599
// (13 ms would be 624), and 0.51 ms, which is 24.48 steps, becomes 25 and not the nearest step.
const DelayCase kDelayCases[] = {
    {"up from 0 in ms", DelayShownIn::kMilliseconds, 0, Act::kUp, nullptr, 1, L"0.021", 1},
    {"up from 0 in cm", DelayShownIn::kCentimetres, 0, Act::kUp, nullptr, 1, L"0.714", 1},
    {"up at 599", DelayShownIn::kMilliseconds, 599, Act::kUp, nullptr, 599, L"12.479", 0},
    {"down at 0", DelayShownIn::kMilliseconds, 0, Act::kDown, nullptr, 0, L"0.000", 0},
    {"down from 48", DelayShownIn::kMilliseconds, 48, Act::kDown, nullptr, 47, L"0.979", 1},
    {"wheel +120 at 599", DelayShownIn::kMilliseconds, 599, Act::kWheelUp, nullptr, 599, L"12.479", 0},
    {"wheel +120", DelayShownIn::kCentimetres, 47, Act::kWheelUp, nullptr, 48, L"34.000", 1},
    {"wheel -120", DelayShownIn::kMilliseconds, 10, Act::kWheelDown, nullptr, 9, L"0.188", 1},
    {"wheel +240", DelayShownIn::kMilliseconds, 10, Act::kWheel240, nullptr, 10, L"0.208", 0},
    {"wheel +60", DelayShownIn::kMilliseconds, 10, Act::kWheel60, nullptr, 10, L"0.208", 0},
    {"a step from the device above 599 does not go up", DelayShownIn::kMilliseconds, 700, Act::kUp, nullptr,
     700, L"14.583", 0},
    {"and comes down by one", DelayShownIn::kMilliseconds, 700, Act::kDown, nullptr, 699, L"14.563", 1},
    {"typed 1 ms", DelayShownIn::kMilliseconds, 0, Act::kType, L"1", 48, L"1.000", 1},
    {"typed 0.51 ms", DelayShownIn::kMilliseconds, 0, Act::kType, L"0.51", 25, L"0.521", 1},
    {"typed 13 ms is the largest", DelayShownIn::kMilliseconds, 0, Act::kType, L"13", 599, L"12.479", 1},
    {"typed 34 cm", DelayShownIn::kCentimetres, 0, Act::kType, L"34", 48, L"34.000", 1},
    {"typed unchanged still tells", DelayShownIn::kMilliseconds, 48, Act::kType, L"1.000", 48, L"1.000", 1},
    {"empty text is 0", DelayShownIn::kMilliseconds, 48, Act::kType, L"", 0, L"0.000", 1},
    {"letters rejected", DelayShownIn::kMilliseconds, 48, Act::kType, L"abc", 48, L"1.000", 0},
    {"a sign rejected", DelayShownIn::kMilliseconds, 48, Act::kType, L"-1", 48, L"1.000", 0},
    {"a full-width digit rejected", DelayShownIn::kMilliseconds, 48, Act::kType, L"1\xFF12", 48, L"1.000", 0},
    {"a CJK character is no digit", DelayShownIn::kMilliseconds, 48, Act::kType, L"1\x4E30", 48, L"1.000", 0},
};

TEST_F(DelayKeys, KeysWheelAndTypedTextStepAndParseTheHeldStep) {
  for (const DelayCase& c : kDelayCases) {
    SCOPED_TRACE(c.Name);
    // The unit has to be set before the step, because SetDelayStep makes the text in the unit
    // valid at that moment and a later change of unit would not rewrite it.
    Model.DelayUnit = c.Unit;
    BoxCh7.SetDelayStep(c.Step);
    // Keys and the wheel act on the box with the focus, so BoxCh7 must have it before the action.
    BoxCh7.SetFocus();
    Pump();
    // Empties the log, so that the count below covers just what the action itself sent.
    Take();
    switch (c.Action) {
      case Act::kUp:
        Press(VK_UP);
        break;
      case Act::kDown:
        Press(VK_DOWN);
        break;
      case Act::kWheelUp:
        Wheel(120);
        break;
      case Act::kWheelDown:
        Wheel(-120);
        break;
      case Act::kWheel240:
        Wheel(240);
        break;
      case Act::kWheel60:
        Wheel(60);
        break;
      case Act::kType:
        Enter(BoxCh7, c.Typed);
        break;
    }
    EXPECT_EQ(BoxCh7.GetDelayStep(), c.StepAfter);
    EXPECT_EQ(Text(BoxCh7), CString(c.TextAfter));
    EXPECT_EQ(Only(Take(), WM_DELAY_CHANGED).size(), static_cast<std::size_t>(c.ChangedMessages));
    // The rejected texts run through this check too, so Enter has to select the restored text as
    // well as a committed one.
    if (c.Action == Act::kType) {
      EXPECT_TRUE(AllSelected(BoxCh7)) << "a commit selects the whole text";
    }
  }
}

TEST_F(DelayKeys, AHeldKeyStepsOnEveryRepeatAndSelectsTheTextOnlyAtTheRelease) {
  BoxCh1.SetDelayStep(10, 1);
  Click(BoxCh1);
  // The click has selected the text. Clearing the selection first is what gives the later
  // AllSelected checks a meaning.
  BoxCh1.SetSel(0, 0);
  Take();
  // One press and four repeats make five steps, 10 to 15, with one message for each.
  Hold(VK_UP, 4);
  EXPECT_EQ(BoxCh1.GetDelayStep(), 15);
  EXPECT_EQ(Only(Take(), WM_DELAY_CHANGED).size(), 5u);
  EXPECT_FALSE(AllSelected(BoxCh1));
  Release(VK_UP);
  EXPECT_TRUE(AllSelected(BoxCh1));
}

TEST_F(DelayKeys, AWheelStepSelectsTheTextAtOnceAndAnUnfocusedBoxIgnoresTheWheel) {
  BoxCh1.SetDelayStep(10, 1);
  BoxCh7.SetDelayStep(10);
  Click(BoxCh1);
  BoxCh1.SetSel(0, 0);
  Wheel(120);
  EXPECT_EQ(BoxCh1.GetDelayStep(), 11);
  EXPECT_TRUE(AllSelected(BoxCh1));
  // Drops the message of BoxCh1's step, so that the empty log at the end speaks for BoxCh7 alone.
  Take();
  // Sent straight to the box, since a real wheel turn would go to the focused BoxCh1. The high
  // word of wParam is the wheel delta, the low word the keys held.
  BoxCh7.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(BoxCh7.GetDelayStep(), 10) << "the box without the focus";
  EXPECT_TRUE(Take().empty());
}

TEST_F(DelayKeys, LeftAndRightAskTheMainWindowAndAFocusRequestSelectsTheText) {
  Click(BoxCh1);
  Take();
  Press(VK_RIGHT);
  Press(VK_LEFT);
  Press(VK_PRIOR);
  Press(VK_NEXT);
  // Comparing the whole log also shows that Page Up and Page Down send nothing from a delay box.
  EXPECT_EQ(Take(), (std::vector<Sent>{{WM_FOCUS_NAV, VK_RIGHT, 0}, {WM_FOCUS_NAV, VK_LEFT, 0}}));
  BoxCh7.SetDelayStep(96);
  // The same message works in both directions: with a key in wParam a box asks the main window to
  // move the focus, with 0 a box is told to take it.
  EXPECT_EQ(BoxCh7.SendMessage(WM_FOCUS_NAV, 0, 0), 0);
  EXPECT_TRUE(AllSelected(BoxCh7));
  // The exact list also proves that SetDelayStep, called by code and not by the user, sends no
  // WM_DELAY_CHANGED.
  EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, 1002), FocusNote(EN_SETFOCUS, 1237)}));
}

TEST_F(DelayKeys, AClickSelectsTheWholeValueAndTypingReplacesIt) {
  BoxCh1.SetDelayStep(240, 1);
  platform::test::ClickWindow(BoxCh1.GetSafeHwnd(), POINT{3, 8});
  Pump();
  EXPECT_TRUE(AllSelected(BoxCh1));
  platform::test::TypeText(L"2");
  Pump();
  EXPECT_EQ(Text(BoxCh1), L"2");
  EXPECT_EQ(BoxCh1.GetDelayStep(), 240) << "typing alone commits nothing";
  // 240 + 1 = 241 steps, which is 5.021 ms. Had the step started from the typed 2 ms, it would
  // have been 97 steps, or 2.021.
  Press(VK_UP);
  EXPECT_EQ(Text(BoxCh1), L"5.021") << "a step starts from the held step, not from the text";
}

}  // namespace
}  // namespace edits_test::delay_keys
