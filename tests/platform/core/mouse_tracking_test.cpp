// TrackMouseEvent: leave and hover reports, one per request, from injected pointer moves.
#include "core_fixture.h"

namespace {

using coretest::RecordingWnd;

class TrackedWnd : public RecordingWnd {
 public:
  // Asks for the given reports the way a control does on its first move.
  BOOL Track(DWORD flags, DWORD hoverMs = 1) {
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), flags, m_hWnd, hoverMs};
    return TrackMouseEvent(&t);
  }

 protected:
  afx_msg void OnMouseLeave() { Note("leave"); }
  afx_msg void OnMouseHover(UINT, CPoint p) {
    Note("hover " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TrackedWnd, CWnd)
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

class MouseTrackingTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Top.Record(Log, "top");
    Child.Record(Log, "child");
    // The top window covers (100,100)-(500,400) of the screen; the child (110,110)-(160,130).
    ASSERT_TRUE(Top.CreateTop(L"tracking"));
    // The rectangle is in the parent's client coordinates: with top at (100,100), the offset
    // (10,10) becomes (110,110) on the screen.
    ASSERT_TRUE(Child.CreateChild(&Top, 5, RECT{10, 10, 60, 30}));
  }
  // Pumps after the move, so that a report it causes is in Log before the next step.
  void MoveTo(int x, int y) {
    platform::test::MouseMoveTo(POINT{x, y});
    platform::PumpPending();
  }

  // Declared before the windows, so it is destroyed after them; they write to it for as long as
  // they live.
  std::vector<std::string> Log;
  TrackedWnd Top, Child;
};

TEST_F(MouseTrackingTest, LeaveIsReportedOnceWhenThePointerMovesOffTheWindow) {
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_LEAVE));
  MoveTo(125, 121);
  EXPECT_TRUE(Log.empty()) << "a move inside the window reports nothing";
  MoveTo(300, 300);
  // The pointer comes back and leaves again without a new request, so a second "leave" here would
  // mean that the first request was still alive.
  MoveTo(120, 120);
  MoveTo(300, 300);
  EXPECT_EQ(Log, (std::vector<std::string>{"child:leave"})) << "the request ends with its report";
}

TEST_F(MouseTrackingTest, MovingOntoAChildLeavesTheParentAndLeavingTheTopWindowLeavesTheChild) {
  MoveTo(300, 300);
  ASSERT_TRUE(Top.Track(TME_LEAVE));
  // The point (120,120) is still within top's rectangle, but the child covers it, so top counts as
  // left.
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_LEAVE));
  MoveTo(50, 50);
  EXPECT_EQ(Log, (std::vector<std::string>{"top:leave", "child:leave"}));
}

TEST_F(MouseTrackingTest, ARequestWhileThePointerIsElsewhereReportsTheLeaveAtOnce) {
  MoveTo(300, 300);
  // The pointer rests on top at (300,300), so the child is already left when it asks. The report
  // comes with the next pump, without a further move.
  ASSERT_TRUE(Child.Track(TME_LEAVE));
  platform::PumpPending();
  EXPECT_EQ(Log, (std::vector<std::string>{"child:leave"}));
}

TEST_F(MouseTrackingTest, HoverComesOnceAfterThePointerRestsForTheHoverTime) {
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_HOVER | TME_LEAVE, 50));
  // The waits add up to 30 + 19 = 49, just short of 50, and the last 2 make 51. The reported point
  // is the pointer less the child's origin: 121 - 110 = 11 both ways.
  Run(30);
  MoveTo(121, 121);  // within the slack: the wait goes on
  Run(19);
  EXPECT_TRUE(Log.empty());
  Run(2);
  EXPECT_EQ(Log, (std::vector<std::string>{"child:hover 11,11"})) << "client coordinates";
  Run(200);
  EXPECT_EQ(Log.size(), 1u) << "one hover per request";
  MoveTo(300, 300);
  EXPECT_EQ(Log, (std::vector<std::string>{"child:hover 11,11", "child:leave"}))
      << "the leave part outlives the hover";
}

TEST_F(MouseTrackingTest, MovingOffThePointRestartsTheHoverWait) {
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_HOVER, 50));
  Run(40);
  // Ten pixels are enough to start the wait again. The next 40 make 80 since the request but only
  // 40 since this move; 11 more reach 51, and 130 - 110 gives the 20.
  MoveTo(130, 120);
  Run(40);
  EXPECT_TRUE(Log.empty());
  Run(11);
  EXPECT_EQ(Log, (std::vector<std::string>{"child:hover 20,10"}));
}

TEST_F(MouseTrackingTest, CancelRemovesTheNamedPartsAndQueryTellsWhatIsLeft) {
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_HOVER | TME_LEAVE, 50));
  // Cancel takes away only the parts it names, so the leave request stays, as the query then
  // shows.
  ASSERT_TRUE(Child.Track(TME_CANCEL | TME_HOVER));
  // The null window and the zero are overwritten by the query with the request that is in force.
  TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, Child.m_hWnd);
  EXPECT_EQ(query.dwFlags, TME_LEAVE);
  Run(100);
  EXPECT_TRUE(Log.empty()) << "no hover after its cancel";
  ASSERT_TRUE(Child.Track(TME_CANCEL | TME_LEAVE));
  MoveTo(300, 300);
  EXPECT_TRUE(Log.empty()) << "no leave after its cancel";
}

TEST_F(MouseTrackingTest, ARequestForAnotherWindowReplacesTheFirst) {
  MoveTo(120, 120);
  ASSERT_TRUE(Child.Track(TME_HOVER, 50));
  // The child's hover is still pending when the pointer leaves it. Run(60) exceeds both hover
  // times, yet only top reports, at 300 - 100 = 200.
  MoveTo(300, 300);
  ASSERT_TRUE(Top.Track(TME_HOVER, 50));
  Run(60);
  EXPECT_EQ(Log, (std::vector<std::string>{"top:hover 200,200"}));
}

}  // namespace
