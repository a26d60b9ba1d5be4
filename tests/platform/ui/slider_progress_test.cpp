// The trackbar and the progress bar.
#include "platform/progress.h"
#include "platform/slider.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Drives trackbars and progress bars by calls, mouse, keys and wheel, then compares the resulting
// position with the recorded scroll messages or with the painted pixels. TakeEvents empties the
// record, so a test calls it after its setup and again after the action to see only what the
// action caused. Pump lets queued input and painting take effect before anything is read. Many
// expected values follow from the control sizes and ranges chosen here, so changing one means
// working out the others again.
class SliderTest : public UiTest {
 protected:
  // The long side is 200 pixels and the short side 30, swapped by TBS_VERT. The tests' click
  // points, such as x = 15 for the middle of a vertical slider, rely on these sizes.
  HWND MakeSlider(DWORD style, int min, int max, int id = 1192) {
    bool vertical = style & TBS_VERT;
    HWND slider = Make(TRACKBAR_CLASSW, L"", style, id, 20, 20, vertical ? 30 : 200, vertical ? 200 : 30);
    Slider(slider)->SetRange(min, max, TRUE);
    return slider;
  }
  static CSliderCtrl* Slider(HWND hwnd) { return static_cast<CSliderCtrl*>(CWnd::FromHandle(hwnd)); }
  // The result is in the slider's client coordinates and has to be converted before it is used as
  // a screen position for the mouse.
  static POINT ThumbCentre(HWND slider) {
    RECT thumb = platform::test::TrackbarThumb(slider);
    return POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }
};

TEST_F(SliderTest, SetPosMovesTheThumbSilentlyInsideTheRange) {
  HWND slider = MakeSlider(TBS_VERT | TBS_NOTICKS, 0, 60);
  TakeEvents();
  struct Case {
    // Values outside 0 to 60 are pulled to the nearer end: 75 becomes 60 and -3 becomes 0.
    int Set, Want;
  } cases[] = {{12, 12}, {60, 60}, {75, 60}, {-3, 0}, {0, 0}};
  for (const Case& c : cases) {
    Slider(slider)->SetPos(c.Set);
    EXPECT_EQ(Slider(slider)->GetPos(), c.Want) << c.Set;
    RECT thumb = platform::test::TrackbarThumb(slider);
    if (c.Want == 0) {
      EXPECT_LT(thumb.top, 20) << "the minimum is at the top";
    }
    if (c.Want == 60) {
      EXPECT_GT(thumb.top, 150) << "the maximum is at the bottom";
    }
  }
  // A position set by the program sends no scroll message, so a handler that calls SetPos itself
  // is not triggered again.
  EXPECT_TRUE(Only(TakeEvents(), WM_VSCROLL).empty());
}

TEST_F(SliderTest, DraggingAVerticalThumbNotifiesEveryNewPosition) {
  HWND slider = MakeSlider(TBS_VERT | TBS_NOTICKS, 0, 60);
  Slider(slider)->SetPos(0);
  TakeEvents();
  POINT start = ThumbCentre(slider);
  platform::test::MouseDown(platform::test::ClientPointOnScreen(slider, start));
  Pump();
  EXPECT_EQ(GetFocus(), slider);
  std::vector<int> seen;
  // Steps of 3 pixels, the last at 198. Some steps may leave the position unchanged, and those
  // must not send a notification.
  for (int dy = 3; dy <= 200; dy += 3) {
    platform::test::MouseMoveTo(platform::test::ClientPointOnScreen(slider, POINT{start.x, start.y + dy}));
    Pump();
    seen.push_back(Slider(slider)->GetPos());
  }
  platform::test::MouseUp(platform::test::ClientPointOnScreen(slider, POINT{start.x, start.y + 200}));
  auto events = Only(TakeEvents(), WM_VSCROLL);
  ASSERT_GE(events.size(), 3u);
  int last = 0;
  std::vector<int> tracked;
  // Leaves out the last two events, which are the final position and the end of tracking. Writing
  // i + 2 on the left avoids subtracting from an unsigned size, and the check for at least three
  // events ensures that tracked is not empty below.
  for (size_t i = 0; i + 2 < events.size(); ++i) {
    EXPECT_EQ(events[i].Code, TB_THUMBTRACK);
    EXPECT_EQ(events[i].From, slider) << "the slider is the scroll-bar argument";
    // Strictly greater, so a repeated position fails as well as a step backwards. Starting from 0
    // also rules out a notification for the place where the drag began.
    EXPECT_GT(events[i].Pos, last) << "each notification carries a new position";
    last = events[i].Pos;
    tracked.push_back(events[i].Pos);
  }
  EXPECT_EQ(tracked.back(), 60);
  EXPECT_EQ(events[events.size() - 2].Code, TB_THUMBPOSITION);
  EXPECT_EQ(events[events.size() - 2].Pos, 60);
  EXPECT_EQ(events.back().Code, TB_ENDTRACK);
  // Every position the thumb took was notified.
  for (int pos : seen)
    EXPECT_TRUE(pos == 0 || std::find(tracked.begin(), tracked.end(), pos) != tracked.end()) << pos;
}

// A press beside the thumb moves it by one page and does not bring it to the pointer. With a range
// of 300 a page is 60, so the press below the thumb goes from 150 to 210 and the press near the
// top goes back to 150.
TEST_F(SliderTest, ClicksOnTheChannelPageTowardsThePress) {
  HWND slider = MakeSlider(TBS_VERT | TBS_NOTICKS, 0, 300, 1201);
  Slider(slider)->SetPos(150);
  TakeEvents();
  RECT thumb = platform::test::TrackbarThumb(slider);
  ClickAt(slider, 15, thumb.bottom + 20);
  EXPECT_EQ(Slider(slider)->GetPos(), 210) << "a page is a fifth of the range";
  EXPECT_TRUE(
      MessagesAre(Only(TakeEvents(), WM_VSCROLL), {{WM_VSCROLL, TB_PAGEDOWN}, {WM_VSCROLL, TB_ENDTRACK}}));
  Clock.Advance(1000);
  ClickAt(slider, 15, 2);
  EXPECT_EQ(Slider(slider)->GetPos(), 150);
  EXPECT_TRUE(
      MessagesAre(Only(TakeEvents(), WM_VSCROLL), {{WM_VSCROLL, TB_PAGEUP}, {WM_VSCROLL, TB_ENDTRACK}}));
}

TEST_F(SliderTest, KeysAndWheelOnTheFocusedSlider) {
  HWND slider = MakeSlider(0, 0, 60, 1049);
  Slider(slider)->SetLineSize(1);
  Slider(slider)->SetPos(30);
  SetFocus(slider);
  TakeEvents();
  // Each row starts from the position the previous one left, so the order matters. From 30 the
  // arrows give 31, 30 and 31, a page of 60 / 5 = 12 leads to 19, and End and Home go to 60 and 0.
  // One wheel notch then gives 1, and two notches back would give -1 but stop at 0.
  struct Case {
    const char* Name;
    std::function<void()> Act;
    int Want;
    UINT Code;
  } cases[] = {
      {"right", [] { Press(VK_RIGHT); }, 31, TB_LINEDOWN},
      {"left", [] { Press(VK_LEFT); }, 30, TB_LINEUP},
      {"down", [] { Press(VK_DOWN); }, 31, TB_LINEDOWN},
      {"page up", [] { Press(VK_PRIOR); }, 19, TB_PAGEUP},
      {"end", [] { Press(VK_END); }, 60, TB_BOTTOM},
      {"home", [] { Press(VK_HOME); }, 0, TB_TOP},
      {"wheel towards the user", [] { platform::test::Wheel(-120); }, 1, TB_LINEDOWN},
      {"two notches away", [] { platform::test::Wheel(240); }, 0, TB_LINEUP},
  };
  for (const Case& c : cases) {
    c.Act();
    Pump();
    EXPECT_EQ(Slider(slider)->GetPos(), c.Want) << c.Name;
    // Each action sends one code and then TB_ENDTRACK, even the wheel turn of two notches. The
    // messages are WM_HSCROLL because the slider was made without TBS_VERT.
    EXPECT_TRUE(
        MessagesAre(Only(TakeEvents(), WM_HSCROLL), {{WM_HSCROLL, c.Code}, {WM_HSCROLL, TB_ENDTRACK}}))
        << c.Name;
  }
}

TEST_F(SliderTest, APressOnAPictureOverTheThumbDragsIt) {
  HWND slider = MakeSlider(TBS_VERT | TBS_NOTICKS, 0, 60);
  Slider(slider)->SetPos(30);
  RECT thumb = platform::test::TrackbarThumb(slider);
  // A thumb picture taller than the native thumb, as the skinned sliders lay over it; the
  // press comes to the trackbar in its own coordinates, as the picture forwards it.
  HWND picture = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, thumb.top - 5, 30,
                                 thumb.bottom - thumb.top + 10, slider, nullptr, nullptr, nullptr);
  ASSERT_NE(picture, nullptr);
  TakeEvents();
  // Three pixels above the native thumb but inside the picture, which starts five pixels above it.
  // Judged by the native thumb alone, this press would be on the channel and would page up.
  int y = thumb.top - 3;
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, static_cast<WORD>(y)));
  // Sent directly to the slider, so each message is handled before the next line and no Pump is
  // needed. Moving 30 pixels down has to raise the position above 30.
  SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, static_cast<WORD>(y + 30)));
  SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(15, static_cast<WORD>(y + 30)));
  auto events = Only(TakeEvents(), WM_VSCROLL);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].Code, TB_THUMBTRACK) << "a drag, not a page";
  EXPECT_GT(Slider(slider)->GetPos(), 30);
}

TEST_F(SliderTest, SnapshotOfSliders) {
  HWND vertical = MakeSlider(TBS_VERT | TBS_NOTICKS, 0, 60);
  Slider(vertical)->SetPos(15);
  HWND horizontal = Make(TRACKBAR_CLASSW, L"", TBS_NOTICKS, 1050, 80, 40, 200, 24);
  Slider(horizontal)->SetRange(0, 60);
  Slider(horizontal)->SetPos(45);
  HWND progress = Make(PROGRESS_CLASSW, L"", 0, 1252, 80, 100, 231, 23);
  auto* bar = static_cast<CProgressCtrl*>(CWnd::FromHandle(progress));
  bar->SetRange(1, 1000);
  bar->SetPos(400);
  HWND empty = Make(PROGRESS_CLASSW, L"", 0, 1253, 80, 140, 231, 23);
  static_cast<CProgressCtrl*>(CWnd::FromHandle(empty))->SetRange(1, 1000);
  Snapshot(Host, "slider_progress");

  constexpr COLORREF kThumb = RGB(0, 122, 217), kFill = RGB(6, 176, 37);
  RECT thumb = WindowPixels(vertical).Bounds(RECT{0, 0, 30, 200}, kThumb);
  // 15 of 60 is a quarter, so the centre is expected near y = 50. The tolerance allows for the
  // thumb's own length, which keeps its centre from travelling the full 200 pixels.
  EXPECT_NEAR((thumb.top + thumb.bottom) / 2, 200 / 4, 12) << "position 15 of 0..60 sits a quarter down";
  RECT across = WindowPixels(horizontal).Bounds(RECT{0, 0, 200, 24}, kThumb);
  EXPECT_NEAR((across.left + across.right) / 2, 200 * 3 / 4, 12)
      << "position 45 of 0..60, three quarters along";
  // The rectangle is one pixel high, so the number of filled pixels is the length of the bar: 231
  // * 4 / 10 gives 92, with 4 either way.
  EXPECT_NEAR(WindowPixels(progress).Count(RECT{0, 11, 231, 12}, kFill), 231 * 4 / 10, 4) << "400 of 1000";
  EXPECT_EQ(WindowPixels(empty).Count(RECT{0, 0, 231, 23}, kFill), 0) << "below the range: empty";
}

class ProgressTest : public UiTest {};

TEST_F(ProgressTest, APositionBelowTheRangeShowsAnEmptyBar) {
  HWND progress = Make(PROGRESS_CLASSW, L"", 0, 1252, 20, 20, 200, 20);
  auto* bar = static_cast<CProgressCtrl*>(CWnd::FromHandle(progress));
  bar->SetRange(1, 1000);
  struct Case {
    int Set, Want;
    // Despite the name, the sample is taken at three tenths of the width. In a bar 200 pixels wide
    // that is x = 60: position 250 fills about 50 pixels and misses it, while 500 fills about 100
    // and covers it.
    bool FilledAtQuarter;
  } cases[] = {{0, 1, false}, {250, 250, false}, {500, 500, true}, {1000, 1000, true}, {4000, 1000, true}};
  for (const Case& c : cases) {
    bar->SetPos(c.Set);
    // GetPos returns the position after limiting, so 0 reads back as 1 and 4000 as 1000.
    EXPECT_EQ(bar->GetPos(), c.Want) << c.Set;
    Pump();
    const WindowPixels shown(progress);
    ASSERT_FALSE(shown.Empty());
    const COLORREF atQuarter = shown.At(shown.Width() * 3 / 10, 10);
    const COLORREF nearStart = shown.At(3, 10);
    EXPECT_EQ(atQuarter == RGB(6, 176, 37), c.FilledAtQuarter) << c.Set;
    // The sample at x = 3 separates an empty bar from one that has begun to fill. Position 20
    // would fill about 4 of 200 pixels, so the limit lies between the empty case at 1 and the next
    // one at 250.
    EXPECT_EQ(nearStart == RGB(6, 176, 37), c.Want > 20) << c.Set;
  }
  int lower = 0;
  int upper = 0;
  // Positions outside the range were limited to it and must not have widened it.
  bar->GetRange(lower, upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1000);
}

}  // namespace
}  // namespace ui_test
