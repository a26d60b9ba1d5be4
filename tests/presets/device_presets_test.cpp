// The check before a save: the master volume at OFF refuses it; CH1..CH6 at OFF are asked about in
// order, and No stops at once; CH7..CH12 at OFF raise no question.
#include "presets/device_presets.h"
#include "model/model.h"
#include "presets_fixture.h"

namespace presets_test {
namespace {

class SaveConditionTest : public PresetsTest {
 protected:
  // Answers every question with `answer` and returns the check's result.
  int Check(int answer) {
    platform::test::SetMessageBoxReply([this, answer](const platform::test::MessageBoxRequest& box) {
      Boxes.push_back({std::wstring(box.Text), std::wstring(box.Caption), box.Type, box.Owner, box.Language});
      return std::optional<int>(answer);
    });
    return CheckSaveCondition(Main);
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const ShownBox& box : Boxes) texts.push_back(box.Text);
    return texts;
  }
};

TEST_F(SaveConditionTest, TheMasterAtOffRefusesWithOneWarningAndAsksNothingElse) {
  Model.MasterVolume = 60;
  Model.OutputVolumes[1] = 60;
  EXPECT_EQ(Check(IDYES), 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(147)}));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

TEST_F(SaveConditionTest, OutputsAtOffAreAskedInOrderAndNoStopsAtOnce) {
  Model.MasterVolume = 10;
  Model.OutputVolumes[1] = 60;
  Model.OutputVolumes[4] = 60;
  EXPECT_EQ(Check(IDYES), 1);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(149), Text(152)}));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  Boxes.clear();
  EXPECT_EQ(Check(IDNO), 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{Text(149)}));
}

TEST_F(SaveConditionTest, OutputsSevenToTwelveAtOffRaiseNoQuestion) {
  Model.MasterVolume = 10;
  for (int k = 6; k < 12; ++k) Model.OutputVolumes[k] = 60;
  EXPECT_EQ(Check(IDNO), 1);
  EXPECT_TRUE(Boxes.empty());
}

}  // namespace
}  // namespace presets_test
