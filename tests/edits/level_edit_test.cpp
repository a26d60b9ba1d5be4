// The output level boxes of the main window by key and wheel: the level they step, what they tell
// the main window and when, and where their navigation keys go.
#include "box_fixture.h"
#include "edits/editgain.h"
#include "edits/output_level_boxes.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/values.h"

namespace edits_test {
namespace {

// Sets up both kinds of level box: CH1 and CH6 have classes bound to their output, while CEditGain
// is told its output at run time.
class LevelKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(BoxCh1, 1014);
    Attach(BoxCh6, 1019);
    Attach(BoxCh7, 1239);
    // Outputs count from 0, so CH7 is output 6, the number its messages carry in WPARAM.
    BoxCh7.SetChannel(6, 0);
  }
  CEditGainFL BoxCh1;
  CEditGainSubwoofer BoxCh6;
  CEditGain BoxCh7;
};

// A level counts dB below full: 0 is 0 dB, 59 is -59 dB and 60 is OFF. Louder therefore means a
// smaller number.
struct LevelCase {
  const char* Name;
  int Level;
  UINT Key;  // VK_UP / VK_DOWN, or 0 for a wheel turn of `delta`
  int Delta;
  int LevelAfter;
  // True where exactly one WM_VALUE_STEPPED is due; at a limit or after an ignored wheel turn
  // there must be none.
  bool Stepped;
};

// Only a wheel turn of exactly one notch, +120 or -120, steps here; +240 and +60 leave the level
// alone.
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
  for (CEdit* box : {static_cast<CEdit*>(&BoxCh1), static_cast<CEdit*>(&BoxCh7)}) {
    const int output = box == &BoxCh1 ? 0 : 6;
    for (const LevelCase& c : kLevelCases) {
      SCOPED_TRACE(std::string(c.Name) + (output == 0 ? " CH1" : " CH7"));
      Model.OutputVolumes[output] = c.Level;
      box->SetFocus();
      Pump();
      // Drops the focus notes, so that only messages caused by the step are compared.
      Take();
      if (c.Key != 0) {
        Press(c.Key);
      } else {
        Wheel(c.Delta);
      }
      EXPECT_EQ(Model.OutputVolumes[output], c.LevelAfter);
      const std::vector<Sent> expected =
          c.Stepped ? std::vector<Sent>{{WM_VALUE_STEPPED, static_cast<WPARAM>(output), 0}}
                    : std::vector<Sent>{};
      EXPECT_EQ(Take(), expected);
    }
  }
}

TEST_F(LevelKeys, AStepOnABridgedOutputHasChangedBothLevelsWhenTheWindowHearsOfIt) {
  Model.Bridge12 = 1;
  Model.OutputVolumes[0] = Model.OutputVolumes[1] = 20;
  // No valid level, so it shows if the hook never ran.
  int partnerSeen = -1;
  // Reads the partner's level while the message is being handled. A check after the key press
  // would not notice a partner changed only after the report.
  MainWindow.MessageHook = [&](const Sent&) { partnerSeen = Model.OutputVolumes[1]; };
  Click(BoxCh1);
  Take();
  Press(VK_DOWN);
  EXPECT_EQ(Take(), (std::vector<Sent>{{WM_VALUE_STEPPED, 0, 0}}));
  EXPECT_EQ(partnerSeen, 21);
}

TEST_F(LevelKeys, HoldingAKeyReportsEveryRepeat) {
  Model.OutputVolumes[5] = 0;
  Click(BoxCh6);
  Take();
  // One key down and three repeats: four steps from 0 to 4, each with its own report.
  Hold(VK_DOWN, 3);
  Release(VK_DOWN);
  EXPECT_EQ(Model.OutputVolumes[5], 4);
  EXPECT_EQ(Only(Take(), WM_VALUE_STEPPED).size(), 4u);
  EXPECT_TRUE(AllSelected(BoxCh6)) << "the release selects the text";
}

TEST_F(LevelKeys, EnterAsksTheWindowToParseAndThenSelectsWhatItShows) {
  Model.OutputVolumes[6] = 3;
  // Plays the main window, which answers Enter by writing the text to show. The typed "-12dB" must
  // give way to "-3dB", and the box must select only after this answer.
  MainWindow.MessageHook = [&](const Sent& sent) {
    if (sent.Message == WM_VALUE_ENTERED) BoxCh7.SetWindowText(L"-3dB");
  };
  Enter(BoxCh7, L"-12dB");
  EXPECT_EQ(Only(Take(), WM_VALUE_ENTERED), (std::vector<Sent>{{WM_VALUE_ENTERED, 6, 0}}));
  EXPECT_EQ(Text(BoxCh7), L"-3dB");
  EXPECT_TRUE(AllSelected(BoxCh7));
  EXPECT_EQ(Model.OutputVolumes[6], 3) << "the box parses nothing itself";
}

TEST_F(LevelKeys, LeftAndRightAskTheMainWindowAndPageKeysDoNothing) {
  for (CEdit* box : {static_cast<CEdit*>(&BoxCh1), static_cast<CEdit*>(&BoxCh7)}) {
    Click(*box);
    Take();
    Press(VK_LEFT);
    Press(VK_RIGHT);
    Press(VK_PRIOR);
    Press(VK_NEXT);
    // The list is exact: the arrows only pass their key to the window, and the page keys add no
    // message at all.
    EXPECT_EQ(Take(), (std::vector<Sent>{{WM_FOCUS_NAV, VK_LEFT, 0}, {WM_FOCUS_NAV, VK_RIGHT, 0}}));
  }
}

// The two kinds of box differ in order. The CH1 box selects its text and then reports the step;
// CEditGain reports first and selects afterwards, so the window still finds its text unselected.
TEST_F(LevelKeys, AfterAWheelStepAChannelBoxHasSelectedItsTextBeforeItReportsACEditGainAfter) {
  // Level 10 leaves room for a step up; at 0 the wheel would cause no report to listen to.
  Model.OutputVolumes[0] = Model.OutputVolumes[6] = 10;
  bool selectedWhenHeard = false;
  MainWindow.MessageHook = [&](const Sent& sent) {
    selectedWhenHeard =
        AllSelected(sent.WParam == 0 ? static_cast<CWnd&>(BoxCh1) : static_cast<CWnd&>(BoxCh7));
  };
  SetText(BoxCh1, L"-10dB");
  Click(BoxCh1);
  // Undoes the selection from the click, which would otherwise hide the order under test.
  BoxCh1.SetSel(0, 0);
  Wheel(120);
  EXPECT_TRUE(selectedWhenHeard);
  SetText(BoxCh7, L"-10dB");
  Click(BoxCh7);
  BoxCh7.SetSel(0, 0);
  Wheel(120);
  EXPECT_FALSE(selectedWhenHeard);
  EXPECT_TRUE(AllSelected(BoxCh7));
}

TEST_F(LevelKeys, AMainWindowLevelBoxSendsNothingWhenItLosesTheFocus) {
  Click(BoxCh7);
  Take();
  Click(BoxCh1);
  // An exact list again: the box left adds no value message to the two focus notes.
  EXPECT_EQ(Take(), (std::vector<Sent>{FocusNote(EN_KILLFOCUS, 1239), FocusNote(EN_SETFOCUS, 1014)}));
}

TEST_F(LevelKeys, AnUnfocusedBoxIgnoresTheWheel) {
  Model.OutputVolumes[0] = 10;
  Click(BoxCh7);
  Take();
  // Sent straight to the box that lacks the focus, so the box itself has to turn it down. The
  // wheel delta sits in the high word of WPARAM.
  BoxCh1.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Model.OutputVolumes[0], 10);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LevelKeys, AnEnteredTextThatIsNotReadReachesNoCoupledOutput) {
  // The main window's answer to Enter: parse the box's text, then show the stored level.
  MainWindow.MessageHook = [&](const Sent& sent) {
    if (sent.Message != WM_VALUE_ENTERED) return;
    CString text;
    BoxCh1.GetWindowText(text);
    // The parser may leave the level as it was; the text is then rebuilt from the stored level, so
    // a refused entry vanishes from the box.
    ParseLevelText(text, static_cast<int>(sent.WParam), 0);
    FormatOutputVolume(text, static_cast<int>(sent.WParam));
    BoxCh1.SetWindowText(text);
  };
  Model.Bridge12 = 1;
  // Bridged outputs get different levels on purpose: with equal ones a wrong copy to the partner
  // would go unseen.
  Model.OutputVolumes[0] = 4;
  Model.OutputVolumes[1] = 9;
  Enter(BoxCh1, L"-12dB");
  EXPECT_EQ(Model.OutputVolumes[0], 4);
  EXPECT_EQ(Model.OutputVolumes[1], 9) << "the partner keeps its own level";
  EXPECT_EQ(Text(BoxCh1), L"-4dB");
  // "-4" can be read but equals the stored 4, so output 1 stays at 9. Only the "-7" below changes
  // the level and sets both to 7.
  Enter(BoxCh1, L"-4");
  EXPECT_EQ(Model.OutputVolumes[1], 9) << "an unchanged level is not copied either";
  Enter(BoxCh1, L"-7");
  EXPECT_EQ(Model.OutputVolumes[0], 7);
  EXPECT_EQ(Model.OutputVolumes[1], 7) << "a parsed change reaches the partner";
}

}  // namespace
}  // namespace edits_test
