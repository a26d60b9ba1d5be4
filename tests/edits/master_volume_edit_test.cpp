// The master volume box: MasterVolume by key, wheel and typed text, its slider, and the master
// mute state that follows a key's release.
#include "box_fixture.h"
#include "controls/newsliderctrl.h"
#include "edits/editsystemvol.h"
#include "model/model.h"
#include "model/values.h"
#include "platform/button.h"

namespace edits_test {
namespace {

constexpr int kMasterMuted = 1 << kMasterMuteBit;

// Joins the box with the slider and mute button it drives; the tests read the result from these
// and from the Model.
class MasterKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(MasterBox, 1059);
    ASSERT_TRUE(Slider.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, RECT{600, 40, 630, 200}, &MainWindow, 1200));
    // The same range as the levels, 0 (0 dB) to 60 (OFF), so a level is also the slider position.
    Slider.SetRange(0, 60);
    ASSERT_TRUE(
        MuteButton.Create(L"非静音", WS_CHILD | WS_VISIBLE, RECT{640, 40, 700, 60}, &MainWindow, 1060));
    // Comes last, once both controls have been created.
    MasterBox.SetControls(&Slider, &MuteButton);
  }
  // Brings the Model, the text and the slider to one level. The Model comes first because
  // FormatMasterVolume is given no level. The mute bits and the button stay as they are.
  void Show(int level) {
    Model.MasterVolume = level;
    CString text;
    FormatMasterVolume(text);
    SetText(MasterBox, text);
    Slider.SetPos(level);
  }
  CEditSystemVol MasterBox;
  CNewSliderCtrl Slider;
  CButton MuteButton;
};

struct MasterCase {
  const char* Name;
  int Level;
  UINT Key;  // 0: a wheel turn of delta
  int Delta;
  int LevelAfter;
  const wchar_t* TextAfter;
};

// Louder is a smaller number: up from 12 gives 11, shown as "-11dB". Level 60 shows as "OFF", and
// a turn of +240 or -60 changes nothing.
const MasterCase kSteps[] = {
    {"up at 0", 0, VK_UP, 0, 0, L"0dB"},
    {"wheel +120 at 0", 0, 0, 120, 0, L"0dB"},
    {"down at OFF", 60, VK_DOWN, 0, 60, L"OFF"},
    {"wheel -120 at OFF", 60, 0, -120, 60, L"OFF"},
    {"down from 59", 59, VK_DOWN, 0, 60, L"OFF"},
    {"up from OFF", 60, VK_UP, 0, 59, L"-59dB"},
    {"wheel +120 is louder", 12, 0, 120, 11, L"-11dB"},
    {"wheel -120 is softer", 12, 0, -120, 13, L"-13dB"},
    {"wheel +240", 12, 0, 240, 12, L"-12dB"},
    {"wheel -60", 12, 0, -60, 12, L"-12dB"},
};

TEST_F(MasterKeys, KeysAndWheelStepTheMasterAndItsSlider) {
  for (const MasterCase& c : kSteps) {
    SCOPED_TRACE(c.Name);
    // The cases share one fixture, so each starts by setting the level anew.
    Show(c.Level);
    MasterBox.SetFocus();
    Pump();
    if (c.Key != 0) {
      Press(c.Key);
    } else {
      Wheel(c.Delta);
    }
    EXPECT_EQ(Model.MasterVolume, c.LevelAfter);
    EXPECT_EQ(Text(MasterBox), CString(c.TextAfter));
    EXPECT_EQ(Slider.GetPos(), c.LevelAfter);
  }
}

TEST_F(MasterKeys, TheMuteStateFollowsAKeyStepOnlyWhenTheKeyIsReleased) {
  Show(59);
  Click(MasterBox);
  // A single key down without repeats takes 59 to 60. The level and text change at once, while
  // mute bit and button wait for the release.
  Hold(VK_DOWN, 0);
  EXPECT_EQ(Text(MasterBox), L"OFF");
  EXPECT_EQ(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(MuteButton), L"非静音");
  Release(VK_DOWN);
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(MuteButton), L"静音");
  EXPECT_TRUE(AllSelected(MasterBox));

  // The way back follows the same rule: the level is 59 again, yet the mute stays set until the
  // key is released.
  Hold(VK_UP, 0);
  EXPECT_EQ(Text(MasterBox), L"-59dB");
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  Release(VK_UP);
  EXPECT_EQ(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(MuteButton), L"非静音");
}

TEST_F(MasterKeys, AWheelStepMarksTheMuteStateAtOnce) {
  Show(59);
  Click(MasterBox);
  // A wheel turn has no release to wait for, so the step itself updates the mute state and selects
  // the text.
  Wheel(-120);
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(MuteButton), L"静音");
  EXPECT_TRUE(AllSelected(MasterBox));
}

TEST_F(MasterKeys, AKeyReleaseAtOffMarksTheMasterMutedAgainAndChangesNothingElse) {
  Show(60);
  // Starts with the master's bit clear although the level is OFF, and with two other bits set that
  // must survive.
  Model.MuteBits = 0x3;
  Click(MasterBox);
  Hold(VK_DOWN, 0);
  Release(VK_DOWN);
  EXPECT_EQ(Model.MasterVolume, 60);
  // Compares the whole word. The key could not step below OFF, yet its release still sets the
  // master's bit.
  EXPECT_EQ(Model.MuteBits, 0x3 | kMasterMuted);
  EXPECT_EQ(Text(MuteButton), L"静音");
}

struct TypedCase {
  const wchar_t* Typed;
  int LevelAfter;  // from 20
};

// "OFF" is read in any case, and numbers need a minus except for 0. The lowest number is -59, so
// -60 is refused and OFF can only be typed as the word. A "dB" suffix is refused too, although the
// box shows one itself.
const TypedCase kTyped[] = {
    {L"off", 60},        {L"OfF", 60},
    {L"-7", 7},          {L"-07", 7},
    {L"-59", 59},        {L"0", 0},
    {L"-20", 20},        {L"-60", 20},
    {L"-a", 20},         {L"5", 20},
    {L"-12dB", 20},      {L"0dB", 20},
    {L"", 20},           {L"- 5", 20},
    {L"-\xFF15", 20},    {L"\x4F4F\x5046\x5046", 20},  // CJK characters whose low bytes read "OFF"
    {L"\x4E2D\x35", 20},                               // a CJK character whose low byte reads '-'
};

TEST_F(MasterKeys, EnterReadsTheTypedLevelAndAlwaysShowsTheStoredOne) {
  for (const TypedCase& c : kTyped) {
    SCOPED_TRACE(testing::PrintToString(CString(c.Typed)));
    Show(20);
    Enter(MasterBox, c.Typed);
    EXPECT_EQ(Model.MasterVolume, c.LevelAfter);
    CString shown;
    // The expected text comes from the level stored after Enter: "-07" must turn into "-7dB", and
    // a refused text into "-20dB".
    FormatMasterVolume(shown);
    EXPECT_EQ(Text(MasterBox), shown);
    EXPECT_EQ(Slider.GetPos(), c.LevelAfter);
    EXPECT_TRUE(AllSelected(MasterBox)) << "the release of Enter selects the text";
  }
}

TEST_F(MasterKeys, EnterAtOffMarksTheMuteOnItsRelease) {
  Show(20);
  Click(MasterBox);
  platform::test::TypeText(L"OFF");
  // The key goes down here and up further below, so the state between the two can be checked: the
  // level is already 60 while the button still shows the old text.
  platform::test::KeyDown(VK_RETURN);
  Pump();
  EXPECT_EQ(Model.MasterVolume, 60);
  EXPECT_EQ(Text(MuteButton), L"非静音");
  Release(VK_RETURN);
  EXPECT_EQ(Text(MuteButton), L"静音");
}

TEST_F(MasterKeys, NeitherNavigationKeysNorFocusRequestsAreTaken) {
  Show(20);
  Click(MasterBox);
  Take();
  Press(VK_LEFT);
  Press(VK_RIGHT);
  EXPECT_TRUE(Only(Take(), WM_FOCUS_NAV).empty());
  // Takes the focus away first; otherwise the box would already have it and the check would prove
  // nothing.
  MainWindow.SetFocus();
  MasterBox.SendMessage(WM_FOCUS_NAV, 0, 0);
  EXPECT_NE(platform::test::Focus(), MasterBox.GetSafeHwnd()) << "the master box has no focus request";
}

}  // namespace
}  // namespace edits_test
