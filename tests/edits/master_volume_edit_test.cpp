// The master volume box: MasterVolume by key, wheel and typed text, its slider, and the master
// mute state that follows a key's release.
#include "box_fixture.h"
#include "controls/newsliderctrl.h"
#include "editsystemvol.h"
#include "link/model.h"
#include "link/values.h"
#include "platform/button.h"

namespace edits_test {
namespace {

constexpr int kMasterMuted = 1 << kMasterMuteBit;

class MasterKeys : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    Attach(master_, 1059);
    ASSERT_TRUE(slider_.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, RECT{600, 40, 630, 200}, &window_, 1200));
    slider_.SetRange(0, 60);
    ASSERT_TRUE(mute_.Create(L"非静音", WS_CHILD | WS_VISIBLE, RECT{640, 40, 700, 60}, &window_, 1060));
    master_.SetControls(&slider_, &mute_);
  }
  void Show(int level) {
    Model.MasterVolume = level;
    CString text;
    FormatMasterVolume(text);
    SetText(master_, text);
    slider_.SetPos(level);
  }
  CEditSystemVol master_;
  CNewSliderCtrl slider_;
  CButton mute_;
};

struct MasterCase {
  const char* name;
  int level;
  UINT key;  // 0: a wheel turn of delta
  int delta;
  int levelAfter;
  const wchar_t* textAfter;
};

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
    SCOPED_TRACE(c.name);
    Show(c.level);
    master_.SetFocus();
    Pump();
    if (c.key != 0) {
      Press(c.key);
    } else {
      Wheel(c.delta);
    }
    EXPECT_EQ(Model.MasterVolume, c.levelAfter);
    EXPECT_EQ(Text(master_), CString(c.textAfter));
    EXPECT_EQ(slider_.GetPos(), c.levelAfter);
  }
}

TEST_F(MasterKeys, TheMuteStateFollowsAKeyStepOnlyWhenTheKeyIsReleased) {
  Show(59);
  Click(master_);
  Hold(VK_DOWN, 0);
  EXPECT_EQ(Text(master_), L"OFF");
  EXPECT_EQ(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(mute_), L"非静音");
  Release(VK_DOWN);
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(mute_), L"静音");
  EXPECT_TRUE(AllSelected(master_));

  Hold(VK_UP, 0);
  EXPECT_EQ(Text(master_), L"-59dB");
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  Release(VK_UP);
  EXPECT_EQ(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(mute_), L"非静音");
}

TEST_F(MasterKeys, AWheelStepMarksTheMuteStateAtOnce) {
  Show(59);
  Click(master_);
  Wheel(-120);
  EXPECT_NE(Model.MuteBits & kMasterMuted, 0);
  EXPECT_EQ(Text(mute_), L"静音");
  EXPECT_TRUE(AllSelected(master_));
}

TEST_F(MasterKeys, AKeyReleaseAtOffMarksTheMasterMutedAgainAndChangesNothingElse) {
  Show(60);
  Model.MuteBits = 0x3;
  Click(master_);
  Hold(VK_DOWN, 0);
  Release(VK_DOWN);
  EXPECT_EQ(Model.MasterVolume, 60);
  EXPECT_EQ(Model.MuteBits, 0x3 | kMasterMuted);
  EXPECT_EQ(Text(mute_), L"静音");
}

struct TypedCase {
  const wchar_t* typed;
  int levelAfter;  // from 20
};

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
    SCOPED_TRACE(testing::PrintToString(CString(c.typed)));
    Show(20);
    Enter(master_, c.typed);
    EXPECT_EQ(Model.MasterVolume, c.levelAfter);
    CString shown;
    FormatMasterVolume(shown);
    EXPECT_EQ(Text(master_), shown);
    EXPECT_EQ(slider_.GetPos(), c.levelAfter);
    EXPECT_TRUE(AllSelected(master_)) << "the release of Enter selects the text";
  }
}

TEST_F(MasterKeys, EnterAtOffMarksTheMuteOnItsRelease) {
  Show(20);
  Click(master_);
  platform::test::TypeText(L"OFF");
  platform::test::KeyDown(VK_RETURN);
  Pump();
  EXPECT_EQ(Model.MasterVolume, 60);
  EXPECT_EQ(Text(mute_), L"非静音");
  Release(VK_RETURN);
  EXPECT_EQ(Text(mute_), L"静音");
}

TEST_F(MasterKeys, NeitherNavigationKeysNorFocusRequestsAreTaken) {
  Show(20);
  Click(master_);
  Take();
  Press(VK_LEFT);
  Press(VK_RIGHT);
  EXPECT_TRUE(Only(Take(), WM_FOCUS_NAV).empty());
  window_.SetFocus();
  master_.SendMessage(WM_FOCUS_NAV, 0, 0);
  EXPECT_NE(platform::test::Focus(), master_.GetSafeHwnd()) << "the master box has no focus request";
}

}  // namespace
}  // namespace edits_test
