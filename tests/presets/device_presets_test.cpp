// The check before a save: the master volume at OFF refuses it; CH1..CH6 at OFF are asked about in
// order, and No stops at once; CH7..CH12 at OFF raise no question.
#include "presets/device_presets.h"
#include "link/model.h"
#include "presets_fixture.h"

namespace presets_test {
namespace {

class SaveConditionTest : public PresetsTest {
 protected:
  // Answers every question with `answer` and returns the check's result.
  int Check(int answer) {
    platform::test::SetMessageBoxAnswerer([this, answer](const platform::test::MessageBoxRequest& box) {
      boxes_.push_back(
          {std::wstring(box.text), std::wstring(box.caption), box.type, box.owner, box.language});
      return std::optional<int>(answer);
    });
    return CheckSaveCondition(main_);
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const ShownBox& box : boxes_) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(SaveConditionTest, TheMasterAtOffRefusesWithOneWarningAndAsksNothingElse) {
  Model.MasterVolume = 60;
  Model.OutputVolumes[1] = 60;
  EXPECT_EQ(Check(IDYES), 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(147)}));
  EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

TEST_F(SaveConditionTest, OutputsAtOffAreAskedInOrderAndNoStopsAtOnce) {
  Model.MasterVolume = 10;
  Model.OutputVolumes[1] = 60;
  Model.OutputVolumes[4] = 60;
  EXPECT_EQ(Check(IDYES), 1);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(149), Text(152)}));
  EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  boxes_.clear();
  EXPECT_EQ(Check(IDNO), 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(149)}));
}

TEST_F(SaveConditionTest, OutputsSevenToTwelveAtOffRaiseNoQuestion) {
  Model.MasterVolume = 10;
  for (int k = 6; k < 12; ++k) Model.OutputVolumes[k] = 60;
  EXPECT_EQ(Check(IDNO), 1);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace presets_test
