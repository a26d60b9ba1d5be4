// The bitmap slider: where the thumb picture and the split channel go for a position,
// the drag through the thumb picture, keys, and the thumb's frames.
#include "controls/newsliderctrl.h"

#include <vector>

#include "controls_fixture.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

namespace controls_test {
namespace {

// Builds a skinned slider on a host window, moves it by program, mouse or keys, and compares
// window rectangles, captured pixels and the scroll messages that reached the parent. Pump runs
// after simulated input so that its effects have arrived before a test reads them, and Take then
// hands over the recorded messages of one kind. Expected places are worked out from the native
// trackbar's own thumb rectangle, so they follow that thumb instead of being fixed numbers.
class SliderTest : public ControlsTest {
 protected:
  // A level fader (vertical, split at the thumb's centre) or a mixing-dialog slider
  // (horizontal), made on the host and skinned in the program's order.
  void MakeSlider(bool vertical) {
    DWORD style = WS_CHILD | WS_VISIBLE | TBS_NOTICKS | (vertical ? TBS_VERT | TBS_BOTH : 0u);
    ASSERT_TRUE(Slider.Create(style, RECT{30, 20, 60, 140}, &Host, 1200));
    Slider.SetThumbOffset(2);
    Slider.SetSplitAtThumbCentre();
    if (vertical) {
      Slider.SetThumbBitmap(kVerticalThumb, 36, 14);
      Slider.SetChannelBitmaps(kVerticalEnd, kVerticalStart);
    } else {
      Slider.SetThumbBitmap(kHorizontalThumb, 8, 16);
      Slider.SetChannelBitmaps(kHorizontalEnd, kHorizontalStart);
    }
    Slider.SetRange(0, 60);
    Slider.SetLineSize(1);
    Pump();
    // The result is dropped on purpose: messages caused by creation and set-up must not show up in
    // a later Take, such as the one that expects SetPos to report nothing.
    Take(0);
  }
  HWND Thumb() { return Slider.GetThumbWnd()->m_hWnd; }
  // Presses the thumb picture at `grab`, drags it `travel` pixels along the slider in
  // steps and releases: the trackbar does the dragging and reports to the parent.
  void DragThroughThumb(bool vertical, POINT grab, int travel) {
    // The grab point is turned into screen coordinates once, before the press. The thumb window
    // moves during the drag, so converting again at each step would add its own movement to the
    // pointer's.
    POINT start = platform::test::ClientPointOnScreen(Thumb(), grab);
    platform::test::MouseMoveTo(start);
    platform::test::MouseDown(start);
    Pump();
    // A travel of 40 gives ten moves, at 4, 8 and so on up to 40. A travel that is no multiple of
    // 4 stops short here, and the release below covers the rest.
    for (int step = 4; step <= travel; step += 4) {
      POINT p = start;
      (vertical ? p.y : p.x) += step;
      platform::test::MouseMoveTo(p);
      Pump();
    }
    POINT end = start;
    (vertical ? end.y : end.x) += travel;
    platform::test::MouseUp(end);
    Pump();
  }
  RECT ThumbRect() { return RectInParent(Thumb()); }

  CNewSliderCtrl Slider;
};

// The control is created 30 wide and 120 high but ends as 40 by 96 (70 - 30 and 116 - 20), while
// its left and top stay at 30, 20.
TEST_F(SliderTest, ChannelBitmapsSizeTheControlAndTheThumbBitmapSizesTheThumb) {
  MakeSlider(true);
  RECT r = RectInParent(Slider.m_hWnd);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{30, 20, 70, 116}))
      << "the start part's size, the place kept";
  RECT t = ThumbRect();
  EXPECT_EQ(t.right - t.left, 36);
  EXPECT_EQ(t.bottom - t.top, 14);
  Slider.SetThumbBitmap(kHorizontalThumb, 8, 16);
  t = ThumbRect();
  EXPECT_EQ(t.right - t.left, 36) << "a second thumb bitmap changes nothing";
}

// One placement to check. Pos lies in the range 0 to 60 that MakeSlider sets, so 0 and 60 are the
// two ends.
struct PlaceCase {
  bool Vertical;
  int Pos;
};

class SliderPlaceTest : public SliderTest, public ::testing::WithParamInterface<PlaceCase> {};

// At both ends and the middle: the thumb picture sits centred on the native thumb, at
// the offset across the slider, and the channel shows the start part up to the thumb's
// middle and the end part after it.
TEST_P(SliderPlaceTest, ThumbPictureAndSplitFollowThePosition) {
  const PlaceCase c = GetParam();
  MakeSlider(c.Vertical);
  Slider.SetPos(c.Pos);
  Pump();
  EXPECT_TRUE(Take(c.Vertical ? WM_VSCROLL : WM_HSCROLL).empty()) << "SetPos notifies nobody";
  RECT n = platform::test::TrackbarThumb(Slider.m_hWnd);
  RECT t = ThumbRect();
  RECT client;
  Slider.GetClientRect(&client);
  if (c.Vertical) {
    EXPECT_EQ(t.left, 2) << "the offset, split at the centre";
    // The spare length is halved on both sides: a native thumb 20 long would put the 14 pixel
    // picture 3 pixels below its top.
    EXPECT_EQ(t.top, n.top + ((n.bottom - n.top) - 14) / 2);
    if (c.Pos == 0) {
      EXPECT_LT(t.top, 12);
    }
    if (c.Pos == 60) {
      EXPECT_GT(t.bottom, client.bottom - 12);
    }
    // Half of the 14 pixel picture. With the picture's top at 40 the split is 47: row 46 still has
    // the start colour and row 47 is the first with the end colour.
    const int split = t.top + 7;
    const WindowSnapshot shown(Slider.m_hWnd);
    // The column left of the thumb picture: start colour above the split, end below.
    for (int y = 0; y < client.bottom; ++y)
      ASSERT_EQ(shown.AtClient(1, y), y < split ? kStartColour : kEndColour) << "row " << y;
    // Column 20 lies inside the picture, which spans columns 2 to 37, whereas column 1 above is
    // left free by the offset of 2.
    for (int y = t.top; y < t.bottom; ++y) ASSERT_EQ(shown.AtClient(20, y), kThumbColour) << "row " << y;
  } else {
    EXPECT_EQ(t.top, 2);
    EXPECT_EQ(t.left, n.left + ((n.right - n.left) - 8) / 2) << "centred on the native thumb";
    if (c.Pos == 0) {
      EXPECT_LT(t.left, 12);
    }
    if (c.Pos == 60) {
      EXPECT_GT(t.right, client.right - 12);
    }
    // Half of the picture's width of 8; the column at the split already belongs to the end part.
    const int split = t.left + 4;
    const WindowSnapshot shown(Slider.m_hWnd);
    for (int x = 0; x < client.right; ++x)
      ASSERT_EQ(shown.AtClient(x, 1), x < split ? kStartColour : kEndColour) << "column " << x;
    for (int x = t.left; x < t.right; ++x) ASSERT_EQ(shown.AtClient(x, 8), kThumbColour) << "column " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(EndsAndMiddle, SliderPlaceTest,
                         ::testing::Values(PlaceCase{true, 0}, PlaceCase{true, 30}, PlaceCase{true, 60},
                                           PlaceCase{false, 0}, PlaceCase{false, 30}, PlaceCase{false, 60}));

TEST_F(SliderTest, DraggingTheVerticalThumbPictureReportsEachPositionAndTheEnd) {
  MakeSlider(true);
  DragThroughThumb(true, POINT{30, 7}, 40);
  auto scrolls = Take(WM_VSCROLL);
  // The least a drag can give here is one track message, the final position and the end of
  // tracking. This must stop the test on failure, because size() - 2 below would wrap round on a
  // shorter list.
  ASSERT_GE(scrolls.size(), 3u);
  int last = 0;
  // The last two messages are left out, as they belong to the release. Starting from 0, the
  // slider's first position, each tracked position has to be larger than the one before, so a
  // repeated position fails too.
  for (size_t i = 0; i + 2 < scrolls.size(); ++i) {
    EXPECT_EQ(scrolls[i].Code, static_cast<UINT>(TB_THUMBTRACK));
    EXPECT_GT(scrolls[i].Pos, last) << "every new position, increasing";
    last = scrolls[i].Pos;
    EXPECT_EQ(scrolls[i].From, Slider.m_hWnd);
  }
  // The release reports the last tracked position once more, so letting go must not shift the
  // value.
  EXPECT_EQ(scrolls[scrolls.size() - 2], (Message{WM_VSCROLL, TB_THUMBPOSITION, last, Slider.m_hWnd}));
  EXPECT_EQ(scrolls.back().Code, static_cast<UINT>(TB_ENDTRACK));
  EXPECT_EQ(Slider.GetPos(), last);
  RECT n = platform::test::TrackbarThumb(Slider.m_hWnd);
  RECT t = ThumbRect();
  EXPECT_EQ(t.top, n.top + ((n.bottom - n.top) - 14) / 2) << "the picture followed the thumb";
}

TEST_F(SliderTest, AHorizontalThumbDragsFromTheRightEdgeOfItsPicture) {
  MakeSlider(false);
  // Column 7 is the last one of the 8 pixel wide picture, so this also shows that the whole width
  // of the picture can be grabbed.
  DragThroughThumb(false, POINT{7, 8}, 20);
  auto scrolls = Take(WM_HSCROLL);
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls.front().Code, static_cast<UINT>(TB_THUMBTRACK));
  EXPECT_EQ(scrolls.back().Code, static_cast<UINT>(TB_ENDTRACK));
  EXPECT_GT(Slider.GetPos(), 10);
}

TEST_F(SliderTest, KeysOnTheFocusedSliderStepItAndMoveThePicture) {
  MakeSlider(true);
  Slider.SetFocus();
  RECT before = ThumbRect();
  platform::test::PressKey(VK_NEXT);
  platform::test::PressKey(VK_DOWN);
  Pump();
  auto scrolls = Take(WM_VSCROLL);
  std::vector<UINT> codes;
  for (const Message& m : scrolls) codes.push_back(m.Code);
  EXPECT_EQ(codes, (std::vector<UINT>{TB_PAGEDOWN, TB_ENDTRACK, TB_LINEDOWN, TB_ENDTRACK}));
  // The page step is 60 / 5 = 12, and the line step of 1 set in MakeSlider brings it to 13.
  EXPECT_EQ(Slider.GetPos(), 13) << "a fifth of the range, then a line";
  EXPECT_GT(ThumbRect().top, before.top);
  platform::test::PressKey(VK_HOME);
  Pump();
  EXPECT_EQ(Slider.GetPos(), 0);
  EXPECT_EQ(ThumbRect().top, before.top);
}

TEST_F(SliderTest, AThreeFrameThumbShowsThePressedFrameWhileDownAndTheReleasedOneAfter) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "frames side by side" : "frames stacked");
    // A new slider for each layout, destroyed at the end of the pass, so both passes can use the
    // same id and place.
    CNewSliderCtrl fader;
    ASSERT_TRUE(fader.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, RECT{200, 20, 240, 140}, &Host, 1201));
    fader.SetThumbBitmap(wide ? kThreeFramesWide : kThreeFrames, 10, 10);
    fader.SetChannelBitmaps(kVerticalEnd, kVerticalStart);
    CNewSliderWnd* thumb = fader.GetThumbWnd();
    thumb->SetForwardMouse(FALSE);  // the thumb sees its own release
    Pump();
    RECT t = RectInParent(thumb->m_hWnd);
    EXPECT_EQ(t.right - t.left, 10);
    EXPECT_EQ(t.bottom - t.top, 10);
    EXPECT_EQ(WindowSnapshot(thumb->m_hWnd).AtClient(5, 5), kFrameColours[0]);
    POINT p = platform::test::ClientPointOnScreen(thumb->m_hWnd, POINT{5, 5});
    platform::test::MouseMoveTo(p);
    platform::test::MouseDown(p);
    Pump();
    // The frame numbers are 0 before any press, 2 while the button is down and 1 after release.
    // The pixel checks show that the frame is also painted, not merely stored.
    EXPECT_EQ(thumb->GetFrame(), 2);
    EXPECT_EQ(WindowSnapshot(thumb->m_hWnd).AtClient(5, 5), kFrameColours[2]);
    platform::test::MouseUp(p);
    Pump();
    EXPECT_EQ(thumb->GetFrame(), 1);
    EXPECT_EQ(WindowSnapshot(thumb->m_hWnd).AtClient(5, 5), kFrameColours[1]);
    // Time moves on by a second before the next pass presses the same spot, which keeps the two
    // presses well apart.
    Clock.Advance(1000);
  }
}

// With a single frame there is no picture for the pressed or released state, so the frame number
// has to stay 0 through both instead of going to 2 and 1.
TEST_F(SliderTest, AOneFrameThumbAlwaysShowsItsOnlyFrame) {
  MakeSlider(true);
  Slider.GetThumbWnd()->SetForwardMouse(FALSE);
  POINT p = platform::test::ClientPointOnScreen(Thumb(), POINT{5, 5});
  platform::test::MouseMoveTo(p);
  platform::test::MouseDown(p);
  Pump();
  EXPECT_EQ(Slider.GetThumbWnd()->GetFrame(), 0);
  platform::test::MouseUp(p);
  Pump();
  EXPECT_EQ(Slider.GetThumbWnd()->GetFrame(), 0);
}

}  // namespace
}  // namespace controls_test
