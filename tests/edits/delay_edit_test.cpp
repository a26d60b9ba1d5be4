// The delay boxes: the step they hold, the text they show for it in either unit, and the twelve
// boxes as the link's home of the delays.
#include "edits/delay_edit_steps.h"
#include "edits/editdelay.h"
#include "edits/output_delay_boxes.h"
#include "link/link_reset.h"
#include "model/decode.h"
#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"
#include "platform/winuser.h"
#include "protocol/image_layout.h"
#include "test_support/test_seams.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A window with twelve edit controls, ids 100..111, for the boxes to be attached to.
class DelayBoxes : public ::testing::Test {
 protected:
  // The controls must exist before the loop that attaches the boxes, because SubclassDlgItem finds
  // each one under the parent by its id. For a child window the menu argument of CreateWindowExW
  // carries that id.
  void SetUp() override {
    ResetLinkToLoadState();
    platform::test::SetUiThread();
    Parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr, nullptr, nullptr);
    for (int k = 0; k < 12; ++k) {
      CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 30 * k, 0, 30, 12, Parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + k)), nullptr, nullptr);
    }
    for (int k = 0; k < 12; ++k) Boxes[k]->SubclassDlgItem(100 + k, CWnd::FromHandle(Parent));
  }
  // The step access is cleared first, because a test may have installed a local DelayEditSteps
  // that is gone by now. The boxes let go of their windows before the parent destroys them, as the
  // box objects live on until the fixture ends.
  void TearDown() override {
    SetDelayStepAccess(nullptr);
    for (CEditDelay* box : Boxes) box->UnsubclassWindow();
    DestroyWindow(Parent);
    ResetLinkToLoadState();
  }

  CString Text(int output) const { return platform::test::WindowText(Boxes[output]->GetSafeHwnd()); }

  CEditDelayFL Fl;
  CEditDelayFR Fr;
  CEditDelayRL Rl;
  CEditDelayRR Rr;
  CEditDelayCenter Center;
  CEditDelaySubwoofer Subwoofer;
  CEditDelay Extra[6];
  // The position is the output number and also the offset of the control id from 100. Center is
  // output 4, which is CH5, and Extra[3] is output 9.
  std::array<CEditDelay*, 12> Boxes = {&Fl,       &Fr,       &Rl,       &Rr,       &Center,   &Subwoofer,
                                       &Extra[0], &Extra[1], &Extra[2], &Extra[3], &Extra[4], &Extra[5]};
  HWND Parent = nullptr;
};

TEST_F(DelayBoxes, TheHeldStepIsShownInTheUnitOfTheModel) {
  struct Case {
    int Step;
    DelayShownIn Unit;
    const wchar_t* Text;
  };
  const Case cases[] = {
      {0, DelayShownIn::kMilliseconds, L"0.000"},    {48, DelayShownIn::kMilliseconds, L"1.000"},
      {599, DelayShownIn::kMilliseconds, L"12.479"}, {48, DelayShownIn::kCentimetres, L"34.000"},
      {1, DelayShownIn::kCentimetres, L"0.714"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Step);
    Model.DelayUnit = c.Unit;
    Fl.SetDelayStep(c.Step, 1);
    // The same step goes into a box of a derived class and into a plain CEditDelay, so both must
    // show the same text.
    Extra[3].SetDelayStep(c.Step);
    EXPECT_EQ(Fl.GetDelayStep(), c.Step);
    EXPECT_EQ(Text(0), CString(c.Text));
    EXPECT_EQ(Text(9), CString(c.Text));
  }
}

TEST_F(DelayBoxes, ATextIsRemadeOnlyWhenAskedAfterTheUnitChanges) {
  Model.DelayUnit = DelayShownIn::kMilliseconds;
  // 96 steps are 2.000 ms, and the same held step gives 68.000 cm once the text is made again.
  Rr.SetDelayStep(96, 1);
  Model.DelayUnit = DelayShownIn::kCentimetres;
  EXPECT_EQ(Text(3), L"2.000") << "a unit change alone rewrites nothing";
  Rr.UpdateDelayText();
  EXPECT_EQ(Text(3), L"68.000");
}

TEST_F(DelayBoxes, TheStepPointerChangesTheHeldStep) {
  *Center.DelayStepPtr() = 240;
  EXPECT_EQ(Center.GetDelayStep(), 240);
  // Writing through the pointer goes past SetDelayStep, so the text has to be asked for
  // separately.
  Center.UpdateDelayText();
  EXPECT_EQ(Text(4), L"5.000");
}

TEST_F(DelayBoxes, InstalledTheyHoldTheDelaysTheDecoderReadsFromTheDevice) {
  DelayEditSteps steps(Boxes);
  // From here on the decoder and DelaySteps() reach the twelve boxes through steps, so it has to
  // be installed before the image is decoded.
  SetDelayStepAccess(&steps);
  for (int k = 0; k < 12; ++k) {
    const int at = OutputFieldsOf(k).Delay;
    // The delay is stored high byte first. The values run from 700 to 810 and pass 768 at output
    // 7, so the high byte changes from 2 to 3 within the loop and both bytes are tested. They also
    // lie above 599, the limit for typing and stepping up.
    ParamImage[at] = static_cast<BYTE>((10 * k + 700) >> 8);
    ParamImage[at + 1] = static_cast<BYTE>(10 * k + 700);
  }
  DecodeParamImage();
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Boxes[k]->GetDelayStep(), 10 * k + 700) << "steps are taken unchecked";
    EXPECT_EQ(DelaySteps().GetDelayStep(k), 10 * k + 700);
  }
  // Output 4 holds 740 steps, and 740 / 48 is 15.417 ms.
  EXPECT_EQ(Text(4), L"15.417") << "CH5's box shows CH5's delay";
  // Twelve outputs make 0 to 11 the valid range, so these two calls sit just outside either end.
  // Output 11 must still hold its 810 afterwards.
  steps.SetDelayStep(12, 5);
  steps.SetDelayStep(-1, 5);
  EXPECT_EQ(steps.GetDelayStep(12), 0) << "an output out of range is ignored";
  EXPECT_EQ(Boxes[11]->GetDelayStep(), 810);
}

TEST_F(DelayBoxes, WithoutAWindowABoxStillHoldsItsStep) {
  // This box is never attached to a control, so both setting the step and remaking the text have
  // to work without a window handle.
  CEditDelay unattached;
  unattached.SetDelayStep(17);
  unattached.UpdateDelayText();
  EXPECT_EQ(unattached.GetDelayStep(), 17);
}

}  // namespace
