// The delay calculator: distances to the delays that align every speaker for a table of cases;
// through the main window, typed distances reach its delay boxes only by "Delay Cale" (a closed
// dialog changes nothing, the box being typed in counts), reopening shows the last calculation's
// distances in centimetres, "Reset" zeroes every distance and delay, and a distance kept in a box
// the model hides still sets the maximum.
#include "channels/dialogdelaycale.h"
#include "main_window_fixture.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "resources/resource_ids.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

struct AlignCase {
  const char* What;
  std::array<int, 12> Distances;
  int Farthest;
  std::array<int, 12> Delays;
};

TEST(AlignDelays, DelaysEveryOutputByItsShortfallToTheFarthest) {
  const AlignCase cases[] = {
      {"68 cm and 34 cm", {96, 48}, 0, {0, 48, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96}},
      {"all equal", {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 0, {}},
      {"CH4 and CH7 tie",
       {10, 10, 10, 200, 10, 10, 200, 10, 10, 10, 10, 10},
       3,
       {190, 190, 190, 0, 190, 190, 0, 190, 190, 190, 190, 190}},
      {"CH11 the farthest",
       {100, 120, 0, 0, 0, 0, 0, 0, 0, 0, 300, 0},
       10,
       {200, 180, 300, 300, 300, 300, 300, 300, 300, 300, 0, 300}},
      {"the whole range", {0, 599}, 1, {599, 0, 599, 599, 599, 599, 599, 599, 599, 599, 599, 599}},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.What);
    const AlignedDelays aligned = AlignDelays(c.Distances);
    EXPECT_EQ(aligned.Farthest, c.Farthest);
    EXPECT_EQ(aligned.Delays, c.Delays);
  }
}

HWND Item(HWND window, int id) {
  return platform::test::FindChild(window, id);
}

void ClickCentre(HWND control) {
  CRect r;
  ::GetClientRect(control, &r);
  platform::test::ClickWindow(control, r.CenterPoint());
}

// A click into the box and the distance typed over its text.
void TypeDistance(HWND dialog, int output, const wchar_t* text) {
  ClickCentre(Item(dialog, kDelayCaleBoxIds[output]));
  platform::test::TypeText(text);
}

// Steps run one a tick of the main window's script (so that the input a step queues is handled
// before the next), each until it answers true.
class Steps {
 public:
  explicit Steps(std::vector<std::function<bool()>> steps) : All(std::move(steps)) {}
  bool Run() {
    if (Next < All.size() && All[Next]()) ++Next;
    return Next == All.size();
  }
  std::size_t Done() const { return Next; }

 private:
  std::vector<std::function<bool()>> All;
  std::size_t Next = 0;
};

class DelayCalculator : public MainWindowTest {
 protected:
  // The window after the link's reset, which would take its delay boxes from the link.
  void SetUp() override {
    MainWindowTest::SetUp();
    Main = std::make_unique<ScriptedMainWindow>();
  }

  // The calculator above the window, or nullptr.
  HWND Calculator() const {
    HWND top = platform::test::TopModalWindow();
    return top != nullptr && top != Main->GetSafeHwnd() ? top : nullptr;
  }
  std::function<bool()> Open() {
    return [this] {
      if (Calculator() != nullptr) return false;
      Main->PostMessage(WM_COMMAND, MAKEWPARAM(kDelayCaleButtonId, BN_CLICKED));
      return true;
    };
  }
  std::function<bool()> InCalculator(std::function<void(HWND)> act) {
    return [this, act] {
      HWND calculator = Calculator();
      if (calculator == nullptr) return false;
      act(calculator);
      return true;
    };
  }
  std::function<bool()> Close() {
    return InCalculator([](HWND) { platform::test::PressKey(VK_ESCAPE); });
  }
  CString BoxText(HWND dialog, int output) const {
    return platform::test::WindowText(Item(dialog, kDelayCaleBoxIds[output]));
  }
  std::vector<int> WindowDelays() const {
    std::vector<int> steps;
    for (int k = 0; k < kOutputCount; ++k) steps.push_back(DelaySteps().GetDelayStep(k));
    return steps;
  }
  void Run(Steps& steps) {
    AsMainWindow main(*Main);
    Main->UseLinkSettings(SettingsFor(kNoTcpDevice));
    Main->ShowStartupDialog = false;
    Main->Script = [&] { return steps.Run() && Calculator() == nullptr; };
    Main->DoModal();
    EXPECT_FALSE(Main->TimedOut) << "stopped before step " << steps.Done();
  }

  std::unique_ptr<ScriptedMainWindow> Main;
};

TEST_F(DelayCalculator, TypedDistancesReachTheDelayBoxesByDelayCaleOnlyAndComeBackInCentimetres) {
  std::vector<int> afterClose, afterCalculate, afterReset;
  CString ch2Delay, ch3Delay;
  CString reopened[2], typedOnly[2], afterResetBox;
  Steps steps({
      Open(),
      InCalculator([&](HWND c) {
        TypeDistance(c, 0, L"68");
        TypeDistance(c, 1, L"34");
        ClickCentre(Item(c, kDelayCaleBoxIds[2]));
      }),
      Close(),
      [&] {
        afterClose = WindowDelays();
        return true;
      },
      Open(),
      InCalculator([&](HWND c) {
        typedOnly[0] = BoxText(c, 0);
        typedOnly[1] = BoxText(c, 1);
        // CH2's text is still being typed when the button is clicked.
        TypeDistance(c, 0, L"68");
        TypeDistance(c, 1, L"34");
        ClickCentre(Item(c, kDelayCaleCalculateButtonId));
      }),
      InCalculator([&](HWND) {
        afterCalculate = WindowDelays();
        ch2Delay = platform::test::WindowText(Item(*Main, DelayEditIds[1]));
        ch3Delay = platform::test::WindowText(Item(*Main, DelayEditIds[2]));
      }),
      Close(),
      Open(),
      InCalculator([&](HWND c) {
        reopened[0] = BoxText(c, 0);
        reopened[1] = BoxText(c, 1);
        ClickCentre(Item(c, kDelayCaleResetButtonId));
      }),
      InCalculator([&](HWND c) {
        afterResetBox = BoxText(c, 0);
        afterReset = WindowDelays();
      }),
      Close(),
  });
  Run(steps);
  EXPECT_EQ(afterClose, std::vector<int>(12, 0)) << "closed without Delay Cale: nothing reaches the window";
  EXPECT_EQ(typedOnly[0], L"0.000") << "and the distances were not kept";
  EXPECT_EQ(typedOnly[1], L"0.000");
  EXPECT_EQ(afterCalculate, (std::vector<int>{0, 48, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96}));
  EXPECT_EQ(ch2Delay, L"1.000") << "the window's box in its unit, milliseconds";
  EXPECT_EQ(ch3Delay, L"2.000");
  EXPECT_EQ(reopened[0], L"68.000");
  EXPECT_EQ(reopened[1], L"34.000");
  EXPECT_EQ(afterResetBox, L"0.000");
  EXPECT_EQ(afterReset, std::vector<int>(12, 0));
}

TEST_F(DelayCalculator, TheBoxesTakeCentimetresStepAndRefuseWhatIsNoDistance) {
  struct BoxCase {
    const wchar_t* Typed;
    UINT Key;  // then pressed in the box; 0 for none
    const wchar_t* Shown;
  };
  // Centimetres are the milliseconds shown, times 34: step 49 is 1.021 ms, 34.714 cm.
  const BoxCase cases[] = {
      {L"1000", 0, L"424.286"},  {L"12a", 0, L"424.286"},      {L"34", VK_UP, L"34.714"},
      {L"0", VK_DOWN, L"0.000"}, {L"1000", VK_UP, L"424.286"},
  };
  std::vector<CString> shown;
  std::vector<std::function<bool()>> all{
      Open(), InCalculator([](HWND c) { ClickCentre(Item(c, kDelayCaleBoxIds[4])); })};
  for (const BoxCase& b : cases) {
    // Enter and the arrow keys leave the whole text selected: the next text replaces it.
    all.push_back(InCalculator([&b](HWND) {
      platform::test::TypeText(b.Typed);
      platform::test::PressKey(VK_RETURN);
      if (b.Key != 0) platform::test::PressKey(b.Key);
    }));
    all.push_back(InCalculator([&](HWND c) { shown.push_back(BoxText(c, 4)); }));
  }
  all.push_back(Close());
  Steps steps(std::move(all));
  Run(steps);
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], cases[i].Shown) << "typed " << ::testing::PrintToString(std::wstring(cases[i].Typed));
}

TEST_F(DelayCalculator, ADistanceKeptInABoxTheModelHidesStillSetsTheMaximum) {
  bool ch11Shown = true, ch10Shown = false;
  std::vector<int> delays;
  Steps steps({
      Open(),
      InCalculator([&](HWND c) {
        TypeDistance(c, 10, L"68");
        ClickCentre(Item(c, kDelayCaleCalculateButtonId));
      }),
      Close(),
      [&] {
        Model.ModelCode = DeviceModel::kTen;
        return true;
      },
      Open(),
      InCalculator([&](HWND c) {
        ch10Shown = platform::test::Visible(Item(c, kDelayCaleBoxIds[9]));
        ch11Shown = platform::test::Visible(Item(c, kDelayCaleBoxIds[10]));
        TypeDistance(c, 0, L"34");
        ClickCentre(Item(c, kDelayCaleCalculateButtonId));
      }),
      InCalculator([&](HWND) { delays = WindowDelays(); }),
      Close(),
  });
  // The model changes behind the window's back: its layout is not expected to follow.
  Main->AgreesAtTheEnd = false;
  Run(steps);
  EXPECT_TRUE(ch10Shown);
  EXPECT_FALSE(ch11Shown) << "ten outputs hide CH11's box";
  EXPECT_EQ(delays, (std::vector<int>{48, 96, 96, 96, 96, 96, 96, 96, 96, 96, 0, 96}))
      << "CH1..CH10 delayed against CH11's hidden distance";
}

}  // namespace
}  // namespace main_window_test
