// The output level boxes of the main window by key and wheel: the level they step, what they tell
// the main window and when, and where their navigation keys go.
#include "box_fixture.h"
#include "editgain.h"
#include "editgainfl.h"
#include "editgainsubwoofer.h"
#include "link/inputs.h"
#include "link/model.h"
#include "link/values.h"

namespace edits_test {
namespace {

class LevelKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(ch1_, 1014);
    Attach(ch6_, 1019);
    Attach(ch7_, 1239);
    ch7_.SetChannel(6, 0);
  }
  CEditGainFL ch1_;
  CEditGainSubwoofer ch6_;
  CEditGain ch7_;
};

struct LevelCase {
  const char* name;
  int level;
  UINT key;  // VK_UP / VK_DOWN, or 0 for a wheel turn of `delta`
  int delta;
  int levelAfter;
  bool stepped;
};

const LevelCase kLevelCases[] = {
    {"up at 0 dB", 0, VK_UP, 0, 0, false},
    {"wheel +120 at 0 dB", 0, 0, 120, 0, false},
    {"down at OFF", 60, VK_DOWN, 0, 60, false},
    {"wheel -120 at OFF", 60, 0, -120, 60, false},
    {"down from 59 to OFF", 59, VK_DOWN, 0, 60, true},
    {"up from OFF", 60, VK_UP, 0, 59, true},
    {"wheel +120 louder", 12, 0, 120, 11, true},
    {"wheel -120 softer", 12, 0, -120, 13, true},
    {"wheel +240", 12, 0, 240, 12, false},
    {"wheel +60", 12, 0, 60, 12, false},
};

TEST_F(LevelKeys, KeysAndWheelStepTheLevelAndReportOnlyAChange) {
  for (CEdit* box : {static_cast<CEdit*>(&ch1_), static_cast<CEdit*>(&ch7_)}) {
    const int output = box == &ch1_ ? 0 : 6;
    for (const LevelCase& c : kLevelCases) {
      SCOPED_TRACE(std::string(c.name) + (output == 0 ? " CH1" : " CH7"));
      Model.OutputVolumes[output] = c.level;
      box->SetFocus();
      Pump();
      Take();
      if (c.key != 0) {
        Press(c.key);
      } else {
        Wheel(c.delta);
      }
      EXPECT_EQ(Model.OutputVolumes[output], c.levelAfter);
      const std::vector<Sent> expected =
          c.stepped ? std::vector<Sent>{{WM_VALUE_STEPPED, static_cast<WPARAM>(output), 0}}
                    : std::vector<Sent>{};
      EXPECT_EQ(Take(), expected);
    }
  }
}

TEST_F(LevelKeys, AStepOnABridgedOutputHasChangedBothLevelsWhenTheWindowHearsOfIt) {
  Model.Bridge12 = 1;
  Model.OutputVolumes[0] = Model.OutputVolumes[1] = 20;
  int partnerSeen = -1;
  window_.onMessage = [&](const Sent&) { partnerSeen = Model.OutputVolumes[1]; };
  Click(ch1_);
  Take();
  Press(VK_DOWN);
  EXPECT_EQ(Take(), (std::vector<Sent>{{WM_VALUE_STEPPED, 0, 0}}));
  EXPECT_EQ(partnerSeen, 21);
}

TEST_F(LevelKeys, HoldingAKeyReportsEveryRepeat) {
  Model.OutputVolumes[5] = 0;
  Click(ch6_);
  Take();
  Hold(VK_DOWN, 3);
  Release(VK_DOWN);
  EXPECT_EQ(Model.OutputVolumes[5], 4);
  EXPECT_EQ(Only(Take(), WM_VALUE_STEPPED).size(), 4u);
  EXPECT_TRUE(AllSelected(ch6_)) << "the release selects the text";
}

TEST_F(LevelKeys, EnterAsksTheWindowToParseAndThenSelectsWhatItShows) {
  Model.OutputVolumes[6] = 3;
  window_.onMessage = [&](const Sent& sent) {
    if (sent.message == WM_VALUE_ENTERED) ch7_.SetWindowText(L"-3dB");
  };
  Enter(ch7_, L"-12dB");
  EXPECT_EQ(Only(Take(), WM_VALUE_ENTERED), (std::vector<Sent>{{WM_VALUE_ENTERED, 6, 0}}));
  EXPECT_EQ(Text(ch7_), L"-3dB");
  EXPECT_TRUE(AllSelected(ch7_));
  EXPECT_EQ(Model.OutputVolumes[6], 3) << "the box parses nothing itself";
}

TEST_F(LevelKeys, LeftAndRightAskTheMainWindowAndPageKeysDoNothing) {
  for (CEdit* box : {static_cast<CEdit*>(&ch1_), static_cast<CEdit*>(&ch7_)}) {
    Click(*box);
    Take();
    Press(VK_LEFT);
    Press(VK_RIGHT);
    Press(VK_PRIOR);
    Press(VK_NEXT);
    EXPECT_EQ(Take(), (std::vector<Sent>{{WM_FOCUS_NAV, VK_LEFT, 0}, {WM_FOCUS_NAV, VK_RIGHT, 0}}));
  }
}

TEST_F(LevelKeys, AfterAWheelStepAChannelBoxHasSelectedItsTextBeforeItReportsACEditGainAfter) {
  Model.OutputVolumes[0] = Model.OutputVolumes[6] = 10;
  bool selectedWhenHeard = false;
  window_.onMessage = [&](const Sent& sent) {
    selectedWhenHeard = AllSelected(sent.wParam == 0 ? static_cast<CWnd&>(ch1_) : static_cast<CWnd&>(ch7_));
  };
  SetText(ch1_, L"-10dB");
  Click(ch1_);
  ch1_.SetSel(0, 0);
  Wheel(120);
  EXPECT_TRUE(selectedWhenHeard);
  SetText(ch7_, L"-10dB");
  Click(ch7_);
  ch7_.SetSel(0, 0);
  Wheel(120);
  EXPECT_FALSE(selectedWhenHeard);
  EXPECT_TRUE(AllSelected(ch7_));
}

TEST_F(LevelKeys, AMainWindowLevelBoxSendsNothingWhenItLosesTheFocus) {
  Click(ch7_);
  Take();
  Click(ch1_);
  EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, 1239), FocusNote(EN_SETFOCUS, 1014)}));
}

TEST_F(LevelKeys, AnUnfocusedBoxIgnoresTheWheel) {
  Model.OutputVolumes[0] = 10;
  Click(ch7_);
  Take();
  ch1_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Model.OutputVolumes[0], 10);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LevelKeys, AnEnteredTextThatIsNotReadReachesNoCoupledOutput) {
  // The main window's answer to Enter: parse the box's text, then show the stored level.
  window_.onMessage = [&](const Sent& sent) {
    if (sent.message != WM_VALUE_ENTERED) return;
    CString text;
    ch1_.GetWindowText(text);
    ParseLevelText(text, static_cast<int>(sent.wParam), 0);
    FormatOutputVolume(text, static_cast<int>(sent.wParam));
    ch1_.SetWindowText(text);
  };
  Model.Bridge12 = 1;
  Model.OutputVolumes[0] = 4;
  Model.OutputVolumes[1] = 9;
  Enter(ch1_, L"-12dB");
  EXPECT_EQ(Model.OutputVolumes[0], 4);
  EXPECT_EQ(Model.OutputVolumes[1], 9) << "the partner keeps its own level";
  EXPECT_EQ(Text(ch1_), L"-4dB");
  Enter(ch1_, L"-4");
  EXPECT_EQ(Model.OutputVolumes[1], 9) << "an unchanged level is not copied either";
  Enter(ch1_, L"-7");
  EXPECT_EQ(Model.OutputVolumes[0], 7);
  EXPECT_EQ(Model.OutputVolumes[1], 7) << "a parsed change reaches the partner";
}

}  // namespace
}  // namespace edits_test
