// Drags in the curve view through injected mouse input: a band, a Q handle and both
// markers change only the view's copies and stay within range, also when the pointer
// leaves the view; the drag hook is gone after the release, a lost capture and a closed
// window.
#include "controls/drag_hook.h"
#include "curve_view_fixture.h"
#include "platform/modal.h"
#include "test_support/test_seams.h"

#include <cmath>

namespace curve_view_test {
namespace {

using platform::test::MouseDown;
using platform::test::MouseMoveTo;
using platform::test::MouseUp;

// Index of the 1000 Hz entry in kCentres.
constexpr int kBand1k = 17;

class SpectrumDrag : public SpectrumTest {
 protected:
  void SetUp() override {
    SpectrumTest::SetUp();
    // 251 px high: the plot's top row lies one pixel above the +15 dB line.
    MakeView(0, SIZE{1000, 251});
    Output o;
    o.Hpf = 100;
    o.HpfSlope = 2;
    o.Lpf = 10000;
    o.LpfSlope = 2;
    Give(o);
    Render();  // the paint places the points and the Q handles
  }
  // Lets go of the button while the windows still exist, so a test that an assertion stopped in
  // the middle of a drag does not leave it pressed for the next one.
  void TearDown() override {
    MouseUp(Screen(0, 0));
    Pump();
    SpectrumTest::TearDown();
  }
  // The centre is the fourth of a band's seven points, entry 122 for band 17. It is as fresh as
  // the last paint, so a test that has moved a band renders before it asks again.
  POINT Centre(int band) const { return View.Builder().m_BandPoints[7 * band + 3]; }
  void Move(int x, int y) {
    MouseMoveTo(Screen(x, y));
    Pump();
  }
  // The pointer arrives before the button goes down, as with a real mouse. Each helper pumps after
  // its injection, so the view has handled one step before the next begins or a value is checked.
  void Press(int x, int y) {
    Move(x, y);
    MouseDown(Screen(x, y));
    Pump();
  }
  void Release(int x, int y) {
    MouseUp(Screen(x, y));
    Pump();
  }
  // Looks at the hook's globals as well as the view's own state, since either could be left behind
  // alone. QSide is idle at 0 because -1 and 1 name the left and right handle; a band or marker is
  // idle at -1 because 0 is a valid index.
  void ExpectIdle(const char* after) {
    EXPECT_EQ(DragHook, nullptr) << after;
    EXPECT_EQ(DragHookWnd, nullptr) << after;
    EXPECT_FALSE(View.Drag().HookOn) << after;
    EXPECT_EQ(View.Drag().Band, -1) << after;
    EXPECT_EQ(View.Drag().QSide, 0) << after;
    EXPECT_EQ(View.Drag().Marker, -1) << after;
    EXPECT_NE(GetCapture(), View.m_hWnd) << after;
  }
};

TEST_F(SpectrumDrag, BandDragChangesGainAndFrequencyWithinRangeAlsoOutsideTheView) {
  // Guards the geometry the test depends on: six rows of 5 dB cover +15 to -15 dB, and the plot
  // has one more pixel row above them, which is where the limit at +15 dB is tried.
  ASSERT_EQ(View.Plot().Top + 1, View.Plot().Bottom - 6 * View.Plot().RowHeight);
  const POINT c = Centre(kBand1k);
  Press(c.x, c.y);
  ASSERT_EQ(View.Drag().Band, kBand1k);
  EXPECT_EQ(View.m_nQBand, kBand1k) << "the caught band is selected";
  EXPECT_NE(DragHook, nullptr);

  // Two rows above the zero line are 10 dB, and 60 pixels to the right raise the frequency.
  Move(c.x + 60, View.Plot().ZeroDbY - 2 * View.Plot().RowHeight);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], 10.0);
  EXPECT_GT(View.GetCurrentFrequencies()[kBand1k], 1000u);

  Move(c.x, View.Plot().Top);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], 15.0) << "the top row is +15 dB, not above";
  const unsigned freq = View.GetCurrentFrequencies()[kBand1k];

  // Outside the view and the window: above it nothing changes; beside it the row still
  // sets the gain, and the frequency keeps its value.
  Move(-300, -120);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], 15.0);
  Move(-300, View.Plot().ZeroDbY + View.Plot().RowHeight);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], -5.0) << "the moves outside reach the view";
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], freq);
  // The corner lies inside the plot, so both values follow again: the lowest gain and the lowest
  // frequency. The 20 Hz set here is what the next moves must leave alone.
  Move(View.Plot().Left, View.Plot().Bottom);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], -15.0);
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], 20u);
  Move(2000, View.Plot().ZeroDbY);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], 0.0);
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], 20u);
  // Now the pointer is below the plot as well as beside it, so neither value changes; following
  // the row would have given -15 dB.
  Move(2000, 900);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], 0.0);

  Release(2000, 900);
  ExpectIdle("a release outside the window");
  for (int b = 0; b < kBands; ++b) {
    if (b == kBand1k) continue;
    EXPECT_EQ(View.GetCurrentGains()[b], 0.0) << "band " << b;
    EXPECT_EQ(View.GetCurrentFrequencies()[b], static_cast<unsigned>(kCentres[b])) << "band " << b;
  }
}

// The pixel grid does not hold every frequency: a band pressed and dragged straight up or down
// keeps its own, and takes the pointer's only once the pointer moves sideways.
TEST_F(SpectrumDrag, AStraightUpOrDownDragKeepsTheBandsFrequency) {
  for (int b = 0; b < kBands; ++b) {
    const POINT c = Centre(b);
    Press(c.x, c.y);
    ASSERT_EQ(View.Drag().Band, b);
    Move(c.x, View.Plot().ZeroDbY - View.Plot().RowHeight);
    Move(c.x, View.Plot().ZeroDbY + View.Plot().RowHeight);
    EXPECT_DOUBLE_EQ(View.GetCurrentGains()[b], -5.0) << "band " << b;
    EXPECT_EQ(View.GetCurrentFrequencies()[b], static_cast<unsigned>(kCentres[b])) << "band " << b;
    Release(c.x, View.Plot().ZeroDbY + View.Plot().RowHeight);
    // Centre reads what the last paint placed, so without this the comparison would only see the
    // old points.
    Render();
    EXPECT_EQ(Centre(b).x, c.x) << "band " << b << " is drawn where it stood";
  }
  // Read again because the loop has left this band at -5 dB, on another row than before.
  const POINT c = Centre(kBand1k);
  Press(c.x, c.y);
  Move(c.x + 1, c.y - View.Plot().RowHeight);
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], View.FrequencyAt(c.x + 1));
  // Once the pointer has moved sideways, the band takes the frequency of the pointer's column,
  // even in the column where the drag began.
  Move(c.x, c.y);
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], View.FrequencyAt(c.x)) << "back where it was pressed";
  Release(c.x, c.y);
}

TEST_F(SpectrumDrag, GraphicModeDragsTheGainOnly) {
  // SetUp has gone through Give, which selects mode 1, so the mode is changed afterwards.
  View.SetEditMode(0);
  const POINT c = Centre(kBand1k);
  Press(c.x, c.y);
  Move(c.x + 80, View.Plot().ZeroDbY + View.Plot().RowHeight);
  Release(c.x + 80, View.Plot().ZeroDbY + View.Plot().RowHeight);
  EXPECT_DOUBLE_EQ(View.GetCurrentGains()[kBand1k], -5.0);
  EXPECT_EQ(View.GetCurrentFrequencies()[kBand1k], 1000u);
  ExpectIdle("a release in the plot");
}

TEST_F(SpectrumDrag, QHandleDragSpansQ10ToQ01) {
  const POINT c = Centre(kBand1k);
  // A click selects the band, and the paint after it places the band's Q handles; they cannot be
  // pressed before that.
  Press(c.x, c.y);
  Release(c.x, c.y);
  ASSERT_EQ(View.m_nQBand, kBand1k);
  Render();
  ASSERT_EQ(View.Drag().QDistance, 56) << "Q 4.32";
  // The left handle is measured from 38 pixels left of the centre and the right one from 20 pixels
  // right of it. The extra 9 pixels put the press on the handle and do not enter the result: Q
  // follows the pointer itself, 10 at no distance and 5.0 at 50 pixels.
  Press(c.x - 38 - 56 + 9, c.y);
  ASSERT_EQ(View.Drag().QSide, -1);
  Move(c.x - 38, c.y);
  EXPECT_DOUBLE_EQ(View.GetCurrentQs()[kBand1k], 10.0);
  Move(c.x - 88, c.y);
  EXPECT_DOUBLE_EQ(View.GetCurrentQs()[kBand1k], 5.0);
  Release(c.x - 88, c.y);
  ExpectIdle("a Q drag released inside");

  // Painted anew, because Q 5.0 has moved both handles, to distance 49.
  Render();
  ASSERT_EQ(View.Drag().QDistance, 49);
  Press(c.x + 20 + 49 + 9, c.y);
  ASSERT_EQ(View.Drag().QSide, 1);
  Move(c.x + 20, c.y);
  EXPECT_DOUBLE_EQ(View.GetCurrentQs()[kBand1k], 10.0);
  Move(3000, -400);
  EXPECT_DOUBLE_EQ(View.GetCurrentQs()[kBand1k], 0.1) << "the farthest handle is Q 0.1, not below";
  Release(3000, -400);
  ExpectIdle("a Q drag released outside");
}

TEST_F(SpectrumDrag, MarkerDragsReachTheEndsOfTheRangeOutsideTheView) {
  const int p = CSpectrum::PixelsPerDecade();
  // The marker starts 5 pixels left of its frequency's column. From 20 to 100 Hz is 0.699 of a
  // decade, so that column lies 0.699 * p from the plot's left edge.
  const int hx = static_cast<int>((std::log10(100.0) - std::log10(20.0)) * p + View.Plot().Left - 5);
  Press(hx + 4, View.Plot().Bottom - 2 * View.Plot().RowHeight + 5);
  ASSERT_EQ(View.Drag().Marker, 0);
  Move(View.FrequencyX(1000), 40);
  // At about 318 pixels per decade, one pixel near 1000 Hz is worth some 7 Hz, so the exact
  // frequency cannot be expected.
  EXPECT_NEAR(View.GetHpfFrequency(), 1000, 20);
  EXPECT_EQ(View.m_nMarkerHighlight, 0);
  // Unlike a band, which keeps its frequency when the pointer is beside the plot, a marker goes to
  // the end of the range on that side.
  Move(-500, 600);
  EXPECT_EQ(View.GetHpfFrequency(), 20u);
  Move(5000, 600);
  EXPECT_EQ(View.GetHpfFrequency(), 20000u);
  Release(5000, 600);
  ExpectIdle("the H marker released");

  const int lx = static_cast<int>((std::log10(10000.0) - std::log10(20.0)) * p + View.Plot().Left - 5);
  Press(lx + 4, View.Plot().Bottom - View.Plot().RowHeight - 8);
  ASSERT_EQ(View.Drag().Marker, 1);
  Move(-500, 0);
  EXPECT_EQ(View.GetLpfFrequency(), 20u);
  EXPECT_EQ(View.m_nMarkerHighlight, 1);
  EXPECT_EQ(View.GetHpfFrequency(), 20000u) << "the other marker stays";
  Release(-500, 0);
  ExpectIdle("the L marker released");
}

TEST_F(SpectrumDrag, APressOnNothingInstallsNoHook) {
  Press(View.Plot().Left + 3, View.Plot().Top + 3);
  EXPECT_EQ(DragHook, nullptr);
  Release(View.Plot().Left + 3, View.Plot().Top + 3);
}

TEST_F(SpectrumDrag, LosingTheCaptureEndsTheDrag) {
  const POINT c = Centre(kBand1k);
  Press(c.x, c.y);
  ASSERT_NE(DragHook, nullptr);
  Host.SetCapture();
  Pump();
  ExpectIdle("the capture taken by another window");
  // With the capture still held by the host, the move below would not reach the view, and an
  // unchanged gain would prove nothing.
  ReleaseCapture();
  const double gain = View.GetCurrentGains()[kBand1k];
  Move(c.x, View.Plot().Top + 5);
  EXPECT_EQ(View.GetCurrentGains()[kBand1k], gain) << "moves after the end drag nothing";
}

TEST_F(SpectrumDrag, ClosingTheWindowRemovesTheHook) {
  const POINT c = Centre(kBand1k);
  Press(c.x, c.y);
  ASSERT_NE(DragHook, nullptr);
  Host.DestroyWindow();
  Pump();
  EXPECT_EQ(DragHook, nullptr);
  EXPECT_EQ(DragHookWnd, nullptr);
}

TEST_F(SpectrumDrag, TheHookForwardsOnlyWhatLiesOutsideItsRectangle) {
  View.SetCapture();  // so that the direct messages go elsewhere than the posted ones
  ReleaseCapture();
  ASSERT_TRUE(InstallDragHook(Host.m_hWnd, 0, 0, 100, 100));
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  struct Case {
    POINT Client;
    bool Forwarded;
  };
  // The right and bottom edges do not belong to the rectangle: 99 is inside and 100 outside. The
  // point at -20 checks that negative coordinates survive being packed into lParam.
  const Case cases[] = {
      {{50, 50}, false}, {{150, 50}, true}, {{-20, 5}, true}, {{99, 99}, false}, {{100, 99}, true}};
  for (const Case& c : cases) {
    const POINT screen = platform::test::ClientPointOnScreen(Host.m_hWnd, c.Client);
    EXPECT_EQ(platform::RunMouseHooks(WM_MOUSEMOVE, screen, 0, 0), false) << "passed on";
    const bool got = PeekMessageW(&msg, Host.m_hWnd, 0, 0, PM_REMOVE) && msg.message == WM_MOUSEMOVE;
    EXPECT_EQ(got, c.Forwarded) << c.Client.x << "," << c.Client.y;
    if (got) {
      EXPECT_EQ(msg.wParam, kDragHookForwardFlags);
      EXPECT_EQ(GET_X_LPARAM(msg.lParam), c.Client.x);
      EXPECT_EQ(GET_Y_LPARAM(msg.lParam), c.Client.y);
    }
  }
  EXPECT_EQ(RemoveDragHook(Host.m_hWnd), TRUE);
}

TEST(DragHook, RemovedOnlyByItsOwnWindow) {
  // Stand for two different owners; no windows are created for them.
  HWND a = reinterpret_cast<HWND>(0x10), b = reinterpret_cast<HWND>(0x20);
  ASSERT_TRUE(InstallDragHook(a, 1, 2, 3, 4));
  // The last two arguments are the right and bottom edges, not a size; a width of 3 from left 1
  // would have given 4.
  EXPECT_EQ(DragHookRect.right, 3);
  EXPECT_EQ(RemoveDragHook(b), 0);
  EXPECT_EQ(RemoveDragHook(nullptr), 0);
  EXPECT_NE(DragHook, nullptr);
  EXPECT_EQ(RemoveDragHook(a), TRUE);
  EXPECT_EQ(DragHook, nullptr);
  EXPECT_EQ(RemoveDragHook(a), 0);
}

}  // namespace
}  // namespace curve_view_test
