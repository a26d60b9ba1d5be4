// Conformance of the window tree: parents and ids, places, visibility, when painting happens,
// input routing (hit test, caption drag, disabled children, wheel,
// double clicks), capture, minimising.
#include "core_fixture.h"

#include "platform/display.h"
#include "platform/paint.h"
#include "platform/window_class.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace coretest;

namespace {

// Notes paints, left presses and wheel turns, and lets a test choose its hit test result, its
// wheel handling and extra work inside a press.
class PaintWnd : public RecordingWnd {
 public:
  COLORREF Color = RGB(255, 0, 0);
  LRESULT Hit = HTCLIENT;
  std::vector<UINT> Mouse;
  bool PassWheel = false;  // the wheel goes on to the default handling
  // Runs inside every WM_LBUTTONDOWN.
  std::function<void()> WhenDown;

 protected:
  afx_msg void OnPaint() {
    Note("paint");
    platform::PaintTarget t;
    platform::BeginPaintTarget(m_hWnd, &t);
    // Erase is known only once the paint has begun, so "paint" comes before "erase" in the log.
    if (t.Erase) Note("erase");
    platform::FillTarget(t, Color);
    platform::EndPaintTarget(t);
  }
  afx_msg LRESULT OnNcHitTest(CPoint p) {
    LRESULT r = CWnd::OnNcHitTest(p);
    // Only a point the default hit test calls client area takes the test's answer; any other
    // result is kept.
    return r == HTCLIENT ? Hit : r;
  }
  afx_msg void OnLButtonDown(UINT, CPoint p) {
    Mouse.push_back(WM_LBUTTONDOWN);
    // Runs between the entry in Mouse and the log note, so the press is already counted when the
    // callback moves the clock.
    if (WhenDown) WhenDown();
    Note("down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  afx_msg void OnLButtonDblClk(UINT, CPoint) { Mouse.push_back(WM_LBUTTONDBLCLK); }
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point) {
    Note("wheel " + std::to_string(delta));
    // TRUE ends the wheel's way here, while the default handling hands it on to the parent.
    return PassWheel ? CWnd::OnMouseWheel(flags, delta, point) : TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintWnd, CWnd)
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class WindowsTest : public CoreTest {};

// The sanitizers bring allocators of their own, which the allocator policy does not touch.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
// Clang tells of its sanitizers through __has_feature, not through the macros tested above.
constexpr bool kOwnAllocator = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kOwnAllocator = false;
#endif

// A block the size of a window's image at class 4 goes back to the system when it is freed, also
// after a larger one has come and gone (glibc would then serve it from its heap and keep it).
TEST(LargeBlocks, ABlockOfAWindowImagesSizeGoesBackToTheSystemWhenFreed) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator";
  // 16 MiB and then 12 MiB. By default glibc raises its mmap threshold when a mapped block is
  // freed, so after the larger block the smaller one would come from the heap. The order of the
  // loop is what brings this about.
  constexpr std::size_t kLarger = 16 << 20, kImage = 12 << 20;
  const std::size_t keptBefore = mallinfo2().fordblks;
  for (std::size_t bytes : {kLarger, kImage}) {
    auto* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    // Writing to the block makes its pages real memory, as a drawn image would.
    std::memset(block, 1, bytes);
    std::free(block);
  }
  // fordblks counts free bytes held in the heap, which a block mapped on its own never joins. A
  // kept image would add about 12 MiB; the allowance of 6 MiB covers small changes from elsewhere.
  EXPECT_LT(mallinfo2().fordblks, keptBefore + kImage / 2) << "bytes freed and kept by the allocator";
}

// The few megabytes of buffers a paint makes and frees stay with the heap for the next paint,
// instead of going back to the system and faulting in again.
TEST(LargeBlocks, APaintsWorthOfSmallerBlocksStaysWithTheHeapWhenFreed) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator";
  // 48 blocks of 64 KiB make 3 MiB, each one small enough to come from the heap instead of a
  // mapping of its own.
  constexpr std::size_t kBlock = 64 << 10, kBlocks = 48;
  // Gives back what earlier tests left free at the top of the heap, so that the blocks below have
  // to grow it.
  malloc_trim(0);
  std::vector<char*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 1, kBlock);
  }
  // arena is the size of the heap itself, free or used, read here while all the blocks are live.
  const std::size_t heap = mallinfo2().arena;
  // Freed from the last to the first, so the free space at the top of the heap grows with each
  // block. That is the case in which glibc would trim the heap once the space passes its
  // threshold.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  EXPECT_EQ(mallinfo2().arena, heap) << "bytes of the heap given back to the system";
}

TEST_F(WindowsTest, ChildrenAreFoundByIdAndKnowTheirParent) {
  RecordingWnd top, a, b;
  ASSERT_TRUE(top.CreateTop(L"top"));
  // Both children cover the same rectangle, so only the id can tell them apart in the lookup.
  ASSERT_TRUE(a.CreateChild(&top, 1051, RECT{0, 0, 10, 10}));
  ASSERT_TRUE(b.CreateChild(&top, 1052, RECT{0, 0, 10, 10}));
  EXPECT_EQ(top.GetDlgItem(1052), &b);
  EXPECT_EQ(b.GetDlgCtrlID(), 1052);
  EXPECT_EQ(b.GetParent(), &top);
  EXPECT_EQ(top.GetDlgItem(999), nullptr);
  EXPECT_TRUE(top.IsChild(&a));
}

TEST_F(WindowsTest, AWindowWithoutItsOwnObjectGetsAWrapperThatLastsAsLongAsTheWindow) {
  RecordingWnd top;
  ASSERT_TRUE(top.CreateTop(L"top"));
  // Created through the plain window call, so no CWnd object of the test belongs to it. For a
  // child window the menu argument carries the id.
  HWND child = CreateWindowExW(0, L"Static", L"label", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top.m_hWnd,
                               reinterpret_cast<HMENU>(1275), nullptr, nullptr);
  CWnd* wrapper = top.GetDlgItem(1275);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hWnd, child);
  // A second lookup has to give the same object and not a fresh one, or a pointer kept from the
  // first would no longer stand for the window.
  EXPECT_EQ(top.GetDlgItem(1275), wrapper);
  CString text;
  wrapper->GetWindowText(text);
  EXPECT_EQ(text, CString(L"label"));
}

TEST_F(WindowsTest, SetWindowPosCanSizeWithoutMovingAndMoveWithoutSizing) {
  RecordingWnd top, child;
  ASSERT_TRUE(top.CreateTop(L"top", RECT{100, 100, 500, 400}));
  ASSERT_TRUE(child.CreateChild(&top, 1, RECT{10, 20, 60, 40}));
  // SWP_NOMOVE makes the two zeros meaningless. The child stays at 100 + 10, 100 + 20 on the
  // screen and takes the size 200 x 100, which ends at 310, 220.
  child.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
  CRect r;
  child.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(110, 120, 310, 220));
  // The position counts from the parent's client area, so 5,6 becomes 105,106 on the screen, and
  // the zero size is ignored.
  child.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  child.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(105, 106, 305, 206));
  // Both corners are converted, so the rectangle keeps its size and moves back by the parent's
  // 100,100.
  top.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(5, 6, 205, 106));
  CRect c;
  child.GetClientRect(&c);
  EXPECT_EQ(c, CRect(0, 0, 200, 100));
}

TEST_F(WindowsTest, VisibilityFollowsTheParentsAndShowWindowReturnsThePreviousState) {
  RecordingWnd top, child;
  ASSERT_TRUE(top.CreateTop(L"top"));
  ASSERT_TRUE(child.CreateChild(&top, 1, RECT{0, 0, 10, 10}));
  EXPECT_TRUE(child.IsWindowVisible());
  EXPECT_TRUE(top.ShowWindow(SW_HIDE));
  EXPECT_FALSE(child.IsWindowVisible()) << "a child of a hidden window is not visible";
  // FALSE because the window was hidden until now. The child needs no call of its own afterwards:
  // its own visible state was kept while the parent was hidden.
  EXPECT_FALSE(top.ShowWindow(SW_SHOW));
  EXPECT_TRUE(child.IsWindowVisible());
}

TEST_F(WindowsTest, EnableWindowReturnsWhetherTheWindowWasDisabled) {
  RecordingWnd top;
  ASSERT_TRUE(top.CreateTop(L"top"));
  // The result tells of the state before the call: FALSE here, as the window was enabled, and TRUE
  // from the later call that enables it again.
  EXPECT_FALSE(top.EnableWindow(FALSE));
  EXPECT_FALSE(top.IsWindowEnabled());
  EXPECT_TRUE(top.EnableWindow(TRUE));
  EXPECT_TRUE(top.IsWindowEnabled());
}

TEST_F(WindowsTest, PaintingWaitsForPostedMessagesAndUpdateWindowPaintsAtOnce) {
  std::vector<std::string> log;
  PaintWnd top;
  top.Record(log, "top");
  ASSERT_TRUE(top.CreateTop(L"top", RECT{0, 0, 200, 100}));
  // Takes the first paint, which the creation asked for, so that the log below holds only what
  // Invalidate causes.
  platform::PumpPending();
  log.clear();
  top.Invalidate();
  top.UpdateWindow();
  EXPECT_EQ(log, (std::vector<std::string>{"top:paint", "top:erase"}));
  log.clear();
  top.UpdateWindow();
  EXPECT_TRUE(log.empty()) << "nothing to paint";
  // One paint from the pump after creation and one from the first UpdateWindow; the second call
  // adds none.
  EXPECT_EQ(platform::test::PaintCount(top.m_hWnd), 2);
}

TEST_F(WindowsTest, AClickGoesToTheDeepestEnabledWindowInClientCoordinates) {
  std::vector<std::string> log;
  PaintWnd top, child;
  top.Record(log, "top");
  child.Record(log, "child");
  ASSERT_TRUE(top.CreateTop(L"top", RECT{100, 100, 300, 200}));
  ASSERT_TRUE(child.CreateChild(&top, 1, RECT{50, 20, 100, 60}));
  platform::PumpPending();
  log.clear();
  // The point is in the client area of top. The child starts at 50,20 there, so it sees 60 - 50,
  // 30 - 20 = 10,10.
  platform::test::ClickWindow(top.m_hWnd, POINT{60, 30});
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"child:down 10,10"}));
  log.clear();
  child.EnableWindow(FALSE);
  platform::test::ClickWindow(top.m_hWnd, POINT{60, 30});
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"top:down 60,30"}))
      << "a press on a disabled child goes to its parent";
}

TEST_F(WindowsTest, APressWhereTheHitTestSaysCaptionDragsTheWindow) {
  PaintWnd top;
  top.Hit = HTCAPTION;
  ASSERT_TRUE(top.CreateTop(L"top", RECT{100, 100, 300, 200}));
  platform::test::MouseDown(POINT{150, 150});
  platform::test::MouseMoveTo(POINT{180, 170});
  platform::test::MouseUp(POINT{180, 170});
  // The button is up by now, so this move must not drag the window further. The pump handles all
  // four inputs in order, and the window ends up moved by 180 - 150, 170 - 150 = 30,20.
  platform::test::MouseMoveTo(POINT{400, 400});
  platform::PumpPending();
  EXPECT_EQ(CRect(platform::test::WindowRect(top.m_hWnd)), CRect(130, 120, 330, 220));
  EXPECT_TRUE(top.Mouse.empty()) << "a caption press is no client click";
}

TEST_F(WindowsTest, TheWheelGoesToTheWindowUnderThePointerThenUpItsParentsWithItsExactDelta) {
  std::vector<std::string> log;
  PaintWnd top, a, b, passes;
  top.Record(log, "top");
  a.Record(log, "a");
  b.Record(log, "b");
  passes.Record(log, "passes");
  passes.PassWheel = true;
  ASSERT_TRUE(top.CreateTop(L"top", RECT{0, 0, 300, 200}));
  ASSERT_TRUE(a.CreateChild(&top, 1, RECT{0, 0, 50, 50}));
  ASSERT_TRUE(b.CreateChild(&top, 2, RECT{100, 0, 150, 50}));
  ASSERT_TRUE(passes.CreateChild(&top, 3, RECT{200, 0, 250, 50}));
  // The focus is put on b so that a turn over a shows that the pointer decides and not the focus.
  b.SetFocus();
  platform::PumpPending();
  using Log = std::vector<std::string>;
  // The cases share their windows and run in order: one disables a and the next enables it again,
  // one sets the capture and the next releases it. Moving or removing a case changes what those
  // after it start from.
  struct Case {
    const char* Name;
    std::function<void()> Turn;
    Log Want;
  } cases[] = {
      {"over a child that is not the focus",
       [] {
         platform::test::Wheel(120, POINT{10, 10});
       },
       Log{"a:wheel 120"}},
      {"two notches at once",
       [] {
         // Two notches stay one message with the whole delta; they are not split into two of -120.
         platform::test::Wheel(-240, POINT{10, 10});
       },
       Log{"a:wheel -240"}},
      {"over the focus",
       [] {
         platform::test::Wheel(120, POINT{110, 10});
       },
       Log{"b:wheel 120"}},
      {"over the parent's own area",
       [] {
         platform::test::Wheel(-120, POINT{150, 150});
       },
       Log{"top:wheel -120"}},
      {"over a child that leaves it to the default handling",
       [] {
         platform::test::Wheel(120, POINT{210, 10});
       },
       Log{"passes:wheel 120", "top:wheel 120"}},
      {"over a disabled child",
       [&] {
         a.EnableWindow(FALSE);
         platform::test::Wheel(120, POINT{10, 10});
       },
       Log{"top:wheel 120"}},
      {"with the capture elsewhere",
       [&] {
         a.EnableWindow(TRUE);
         // The pointer is over a, which is enabled again, so only the capture can send the turn to
         // b.
         b.SetCapture();
         platform::test::Wheel(-120, POINT{10, 10});
       },
       Log{"b:wheel -120"}},
      {"over none of the thread's windows",
       [] {
         ReleaseCapture();
         platform::test::Wheel(120, POINT{900, 900});
       },
       Log{}},
      {"over a window disabled under a modal window",
       [&] {
         // The child a is enabled itself, but its disabled parent keeps the wheel from both.
         top.EnableWindow(FALSE);
         platform::test::Wheel(120, POINT{10, 10});
       },
       Log{}},
  };
  for (const Case& c : cases) {
    log.clear();
    c.Turn();
    platform::PumpPending();
    EXPECT_EQ(log, c.Want) << c.Name;
  }
  EXPECT_EQ(platform::test::Focus(), b.m_hWnd) << "the wheel moves no focus";
}

TEST_F(WindowsTest, TwoQuickClicksMakeADoubleClickOnlyForAClassThatAsksForThem) {
  platform::WindowClassInfo info;
  info.Name = L"VeltraDoubleClicks";
  info.Style = CS_DBLCLKS;
  platform::RegisterWindowClass(info);
  PaintWnd plain, dbl;
  ASSERT_TRUE(plain.CreateTop(L"plain", RECT{0, 0, 100, 100}));
  // The class with CS_DBLCLKS is the one difference that matters between the windows; the same
  // input gives the plain one two ordinary presses.
  ASSERT_TRUE(dbl.CreateTop(L"dbl", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE, L"VeltraDoubleClicks"));
  platform::test::DoubleClickWindow(plain.m_hWnd, POINT{5, 5});
  platform::test::DoubleClickWindow(dbl.m_hWnd, POINT{5, 5});
  platform::PumpPending();
  EXPECT_EQ(plain.Mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  EXPECT_EQ(dbl.Mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  Clock.Advance(600);
  platform::test::ClickWindow(dbl.m_hWnd, POINT{5, 5});
  platform::PumpPending();
  // Only the last entry is checked, since Mouse still holds the pair from the double click.
  EXPECT_EQ(dbl.Mouse.back(), static_cast<UINT>(WM_LBUTTONDOWN))
      << "a click after the double-click time is single";
}

TEST_F(WindowsTest, TheClicksOfADoubleClickAreTimedWhenTheyHappenNotWhenTheThreadGetsToThem) {
  platform::WindowClassInfo info;
  info.Name = L"VeltraSlowDoubleClicks";
  info.Style = CS_DBLCLKS;
  platform::RegisterWindowClass(info);
  PaintWnd dbl;
  ASSERT_TRUE(
      dbl.CreateTop(L"dbl", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE, L"VeltraSlowDoubleClicks"));
  // The first click's handler takes longer than the double-click time.
  dbl.WhenDown = [this] { Clock.Advance(600); };
  // Both clicks are made before the pump runs, at the same virtual time. The first handler then
  // moves the clock by 600 ms, so timing them as they are handled would give two single presses.
  platform::test::DoubleClickWindow(dbl.m_hWnd, POINT{5, 5});
  platform::PumpPending();
  EXPECT_EQ(dbl.Mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  // From here only the test moves the clock, so the 600 ms lie between the two inputs and not
  // between their handlers.
  dbl.WhenDown = {};
  // Two clicks that happen further apart are two.
  platform::test::ClickWindow(dbl.m_hWnd, POINT{5, 5});
  Clock.Advance(600);
  platform::test::ClickWindow(dbl.m_hWnd, POINT{5, 5});
  platform::PumpPending();
  // The third press does not join the earlier pair either, because the slow handler had moved the
  // clock 600 ms past it.
  EXPECT_EQ(dbl.Mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WindowsTest, CapturedMouseInputGoesToTheCaptureWindow) {
  std::vector<std::string> log;
  PaintWnd top, a;
  top.Record(log, "top");
  a.Record(log, "a");
  ASSERT_TRUE(top.CreateTop(L"top", RECT{0, 0, 300, 200}));
  ASSERT_TRUE(a.CreateChild(&top, 1, RECT{0, 0, 50, 50}));
  platform::PumpPending();
  log.clear();
  a.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &a);
  // The point lies outside the 50 x 50 child, which gets the press through the capture alone. It
  // sits at the origin of top, so its own coordinates for the point are the same numbers.
  platform::test::ClickWindow(top.m_hWnd, POINT{200, 100});
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"a:down 200,100"}));
  ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(WindowsTest, ThePointerFilterSeesEveryPointerEventFirstAndCanSwallowIt) {
  std::vector<std::string> log;
  PaintWnd top;
  top.Record(log, "top");
  ASSERT_TRUE(top.CreateTop(L"top", RECT{0, 0, 300, 200}));
  platform::PumpPending();
  log.clear();
  // Static, so that the filter can count without capturing anything. It is set to zero apart from
  // its declaration because a static keeps its value when the test is repeated in one run.
  static int seen;
  seen = 0;
  platform::SetPointerFilter([](const platform::InputEvent& ev, DWORD) {
    ++seen;
    // True swallows the event. Only the press at x 10 matches, so the release of that click still
    // goes on to the window.
    return ev.Type == platform::InputEvent::Kind::kButtonDown && ev.Screen.x == 10;
  });
  platform::test::Click(POINT{10, 10});
  platform::test::Click(POINT{20, 10});
  platform::PumpPending();
  // The filter would otherwise outlive this test and go on seeing the input of later ones.
  platform::SetPointerFilter(nullptr);
  // Two clicks of a press and a release each; the swallowed press is counted too.
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"top:down 20,10"}));
}

TEST_F(WindowsTest, SetWindowPlacementMinimisesAndRestores) {
  RecordingWnd top;
  ASSERT_TRUE(top.CreateTop(L"top"));
  WINDOWPLACEMENT wp{};
  // Read first, so that only showCmd differs in what is set below.
  top.GetWindowPlacement(&wp);
  wp.showCmd = SW_SHOWMINIMIZED;
  top.SetWindowPlacement(&wp);
  EXPECT_TRUE(top.IsIconic());
  top.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(top.IsIconic());
}

TEST_F(WindowsTest, TheWindowsOfAnotherThreadCanBeReadWithoutRunningTheirProcedures) {
  RecordingWnd top, child;
  ASSERT_TRUE(top.CreateTop(L"top", RECT{10, 20, 110, 70}));
  ASSERT_TRUE(child.CreateChild(&top, 1275, RECT{1, 2, 11, 12}));
  child.SetWindowText(L"device id");
  CString text;
  RECT rect{};
  HWND found = nullptr;
  // The thread that owns the windows waits in join and handles no messages, so a read that needed
  // a window procedure's answer would never finish.
  std::thread reader([&] {
    found = platform::test::FindChild(top.m_hWnd, 1275);
    text = platform::test::WindowText(found);
    rect = platform::test::WindowRect(found);
  });
  // The join also orders the threads: what the reader wrote to the locals can be read only after
  // it.
  reader.join();
  EXPECT_EQ(found, child.m_hWnd);
  EXPECT_EQ(text, CString(L"device id"));
  // The child's 1,2 inside a parent at 10,20 gives 11,22 on the screen, and its size of 10 x 10
  // ends it at 21,32.
  EXPECT_EQ(CRect(rect), CRect(11, 22, 21, 32));
}

}  // namespace
