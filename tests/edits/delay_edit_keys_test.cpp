// The delay boxes by key, wheel and typed text: the step they hold, the text they show, what they
// tell the main window, and where Left and Right send the focus.
#include "box_fixture.h"
#include "editdelay.h"
#include "editdelayfl.h"
#include "link/model.h"

namespace edits_test {
namespace {

class DelayKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(fl_, 1002);
    Attach(ch7_, 1237);
  }
  CEditDelayFL fl_;
  CEditDelay ch7_;
};

enum class Act { Up, Down, WheelUp, WheelDown, Wheel240, Wheel60, Type };

struct DelayCase {
  const char* name;
  int unit;
  int step;
  Act act;
  const wchar_t* typed;
  int stepAfter;
  const wchar_t* textAfter;
  int changedMessages;
};

const DelayCase kDelayCases[] = {
    {"up from 0 in ms", 0, 0, Act::Up, nullptr, 1, L"0.021", 1},
    {"up from 0 in cm", 1, 0, Act::Up, nullptr, 1, L"0.714", 1},
    {"up at 599", 0, 599, Act::Up, nullptr, 599, L"12.479", 0},
    {"down at 0", 0, 0, Act::Down, nullptr, 0, L"0.000", 0},
    {"down from 48", 0, 48, Act::Down, nullptr, 47, L"0.979", 1},
    {"wheel +120 at 599", 0, 599, Act::WheelUp, nullptr, 599, L"12.479", 0},
    {"wheel +120", 1, 47, Act::WheelUp, nullptr, 48, L"34.000", 1},
    {"wheel -120", 0, 10, Act::WheelDown, nullptr, 9, L"0.188", 1},
    {"wheel +240", 0, 10, Act::Wheel240, nullptr, 10, L"0.208", 0},
    {"wheel +60", 0, 10, Act::Wheel60, nullptr, 10, L"0.208", 0},
    {"a step from the device above 599 does not go up", 0, 700, Act::Up, nullptr, 700, L"14.583", 0},
    {"and comes down by one", 0, 700, Act::Down, nullptr, 699, L"14.563", 1},
    {"typed 1 ms", 0, 0, Act::Type, L"1", 48, L"1.000", 1},
    {"typed 0.51 ms", 0, 0, Act::Type, L"0.51", 25, L"0.521", 1},
    {"typed 13 ms is the largest", 0, 0, Act::Type, L"13", 599, L"12.479", 1},
    {"typed 34 cm", 1, 0, Act::Type, L"34", 48, L"34.000", 1},
    {"typed unchanged still tells", 0, 48, Act::Type, L"1.000", 48, L"1.000", 1},
    {"empty text is 0", 0, 48, Act::Type, L"", 0, L"0.000", 1},
    {"letters rejected", 0, 48, Act::Type, L"abc", 48, L"1.000", 0},
    {"a sign rejected", 0, 48, Act::Type, L"-1", 48, L"1.000", 0},
    {"a full-width digit rejected", 0, 48, Act::Type, L"1\xFF12", 48, L"1.000", 0},
    {"a CJK character is no digit", 0, 48, Act::Type, L"1\x4E30", 48, L"1.000", 0},
};

TEST_F(DelayKeys, KeysWheelAndTypedTextStepAndParseTheHeldStep) {
  for (const DelayCase& c : kDelayCases) {
    SCOPED_TRACE(c.name);
    Model.DelayUnit = c.unit;
    ch7_.SetDelayStep(c.step);
    ch7_.SetFocus();
    Pump();
    Take();
    switch (c.act) {
      case Act::Up:
        Press(VK_UP);
        break;
      case Act::Down:
        Press(VK_DOWN);
        break;
      case Act::WheelUp:
        Wheel(120);
        break;
      case Act::WheelDown:
        Wheel(-120);
        break;
      case Act::Wheel240:
        Wheel(240);
        break;
      case Act::Wheel60:
        Wheel(60);
        break;
      case Act::Type:
        Enter(ch7_, c.typed);
        break;
    }
    EXPECT_EQ(ch7_.GetDelayStep(), c.stepAfter);
    EXPECT_EQ(Text(ch7_), CString(c.textAfter));
    EXPECT_EQ(Only(Take(), WM_DELAY_CHANGED).size(), static_cast<std::size_t>(c.changedMessages));
    if (c.act == Act::Type) {
      EXPECT_TRUE(AllSelected(ch7_)) << "a commit selects the whole text";
    }
  }
}

TEST_F(DelayKeys, AHeldKeyStepsOnEveryRepeatAndSelectsTheTextOnlyAtTheRelease) {
  fl_.SetDelayStep(10, 1);
  Click(fl_);
  fl_.SetSel(0, 0);
  Take();
  Hold(VK_UP, 4);
  EXPECT_EQ(fl_.GetDelayStep(), 15);
  EXPECT_EQ(Only(Take(), WM_DELAY_CHANGED).size(), 5u);
  EXPECT_FALSE(AllSelected(fl_));
  Release(VK_UP);
  EXPECT_TRUE(AllSelected(fl_));
}

TEST_F(DelayKeys, AWheelStepSelectsTheTextAtOnceAndAnUnfocusedBoxIgnoresTheWheel) {
  fl_.SetDelayStep(10, 1);
  ch7_.SetDelayStep(10);
  Click(fl_);
  fl_.SetSel(0, 0);
  Wheel(120);
  EXPECT_EQ(fl_.GetDelayStep(), 11);
  EXPECT_TRUE(AllSelected(fl_));
  Take();
  ch7_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(ch7_.GetDelayStep(), 10) << "the box without the focus";
  EXPECT_TRUE(Take().empty());
}

TEST_F(DelayKeys, LeftAndRightAskTheMainWindowAndAFocusRequestSelectsTheText) {
  Click(fl_);
  Take();
  Press(VK_RIGHT);
  Press(VK_LEFT);
  Press(VK_PRIOR);
  Press(VK_NEXT);
  EXPECT_EQ(Take(), (std::vector<Sent>{{WM_FOCUS_NAV, VK_RIGHT, 0}, {WM_FOCUS_NAV, VK_LEFT, 0}}));
  ch7_.SetDelayStep(96);
  EXPECT_EQ(ch7_.SendMessage(WM_FOCUS_NAV, 0, 0), 0);
  EXPECT_TRUE(AllSelected(ch7_));
  EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, 1002), FocusNote(EN_SETFOCUS, 1237)}));
}

TEST_F(DelayKeys, AClickSelectsTheWholeValueAndTypingReplacesIt) {
  fl_.SetDelayStep(240, 1);
  platform::test::ClickWindow(fl_.GetSafeHwnd(), POINT{3, 8});
  Pump();
  EXPECT_TRUE(AllSelected(fl_));
  platform::test::TypeText(L"2");
  Pump();
  EXPECT_EQ(Text(fl_), L"2");
  EXPECT_EQ(fl_.GetDelayStep(), 240) << "typing alone commits nothing";
  Press(VK_UP);
  EXPECT_EQ(Text(fl_), L"5.021") << "a step starts from the held step, not from the text";
}

}  // namespace
}  // namespace edits_test
