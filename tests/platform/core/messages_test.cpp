// Conformance of messages: posted order, sent messages on and across threads, the
// message map's routing, PreTranslateMessage.
#include "core_fixture.h"

#include "platform/sync.h"

#include <atomic>
#include <thread>

using namespace coretest;

namespace {

// Must stay clear of WM_USER + 50 and WM_USER + 51, which the base-map test sends as one handled
// and one unhandled message.
constexpr UINT WM_NOTE = WM_USER + 2;

// Holds one entry that MapWnd does not repeat, so that a message can reach OnBaseOnly only by the
// lookup going on from the derived map to this one.
class MapBase : public RecordingWnd {
 protected:
  afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM) {
    Note("base-only");
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

// The map names CWnd as its base although the class derives from RecordingWnd, so a lookup that
// fails here goes on directly in CWnd's map.
BEGIN_MESSAGE_MAP(MapBase, CWnd)
ON_MESSAGE(WM_USER + 50, &MapBase::OnBaseOnly)
END_MESSAGE_MAP()

class MapWnd : public MapBase {
 public:
  // The thread that ran OnAsk last. It is plain, not atomic, because the handler is expected on
  // the same thread that later reads it.
  std::thread::id AskedOn;

 protected:
  // Doubles its argument so that a handled message can be told from the 0 of the default
  // procedure: 21 gives 42, while an unhandled WM_ASK gives 0.
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) {
    AskedOn = std::this_thread::get_id();
    Note("ask " + std::to_string(w));
    return static_cast<LRESULT>(w * 2);
  }
  afx_msg LRESULT OnNoteMsg(WPARAM w, LPARAM) {
    Note("note " + std::to_string(w));
    return 0;
  }
  // A range handler is told which id matched, so one function can serve 1000 to 1009 and still log
  // the exact control.
  afx_msg void OnRange(UINT id) { Note("range " + std::to_string(id)); }
  afx_msg void OnSingle() { Note("single 2000"); }
  afx_msg void OnKillRange(UINT id) { Note("killfocus " + std::to_string(id)); }
  afx_msg void OnTimer(UINT_PTR id) { Note("timer " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

// Ids 1000 to 1009 stand in two range entries that differ only in the notification code. Messages
// without an entry here are looked up in MapBase.
BEGIN_MESSAGE_MAP(MapWnd, MapBase)
ON_MESSAGE(WM_ASK, &MapWnd::OnAsk)
ON_MESSAGE(WM_NOTE, &MapWnd::OnNoteMsg)
ON_CONTROL_RANGE(BN_CLICKED, 1000, 1009, &MapWnd::OnRange)
ON_BN_CLICKED(2000, &MapWnd::OnSingle)
ON_CONTROL_RANGE(EN_KILLFOCUS, 1000, 1009, &MapWnd::OnKillRange)
ON_WM_TIMER()
END_MESSAGE_MAP()

class MessagesTest : public CoreTest {};

TEST_F(MessagesTest, PostedMessagesAreHandledInTheOrderTheyWerePosted) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"posted"));
  // PostMessage only queues, so the log stays empty until PumpPending runs the handlers on this
  // thread.
  for (int i = 1; i <= 5; ++i) w.PostMessage(WM_NOTE, static_cast<WPARAM>(i));
  EXPECT_TRUE(log.empty()) << "posting runs nothing";
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"w:note 1", "w:note 2", "w:note 3", "w:note 4", "w:note 5"}));
}

TEST_F(MessagesTest, PostedMessagesComeBeforeADueTimer) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"priority"));
  // The timer falls due at 10 on the test clock, before either message is posted. Handling by age
  // alone would therefore put "timer 3" first; the expected log shows that queued messages win.
  w.SetTimer(3, 10, nullptr);
  Clock.Advance(10);
  w.PostMessage(WM_NOTE, 1);
  w.PostMessage(WM_NOTE, 2);
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"w:note 1", "w:note 2", "w:timer 3"}));
}

TEST_F(MessagesTest, SendMessageOnTheWindowsThreadCallsTheHandlerAtOnce) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"direct"));
  // There is no pump in this test: the result 42 and the log entry must both exist when the call
  // returns.
  EXPECT_EQ(w.SendMessage(WM_ASK, 21), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"w:ask 21"}));
}

// A message sent on the window's thread goes to the object attached to the window as it is sent:
// its map, then the class procedure once the object has let the window go; a destroyed window's
// handle takes none.
TEST_F(MessagesTest, SendMessageReachesTheObjectAttachedWhenItIsSentOrElseTheClassProcedure) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"attached"));
  // Detach and DestroyWindow clear m_hWnd, so the handle is copied while the object still has it.
  const HWND hwnd = w.m_hWnd;
  ::SetWindowTextW(hwnd, L"text");
  wchar_t text[16] = {};
  EXPECT_EQ(::SendMessageW(hwnd, WM_ASK, 4, 0), 8);
  EXPECT_EQ(w.Detach(), hwnd);
  EXPECT_EQ(::SendMessageW(hwnd, WM_ASK, 5, 0), 0) << "no object: the class procedure";
  // The text belongs to the window and not to the object, so it is still there after Detach. The
  // result 4 counts the characters of "text" without the terminator.
  EXPECT_EQ(::SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_STREQ(text, L"text");
  // Attaching again routes the handle through the object's map once more: 6 gives 12, and the
  // message sent in between has left no log entry.
  ASSERT_TRUE(w.Attach(hwnd));
  EXPECT_EQ(::SendMessageW(hwnd, WM_ASK, 6, 0), 12);
  EXPECT_EQ(log, (std::vector<std::string>{"w:ask 4", "w:ask 6"}));
  w.DestroyWindow();
  // The handle value is stale here. The send gives 0 and the log keeps its two entries, so the
  // handler has not run.
  EXPECT_EQ(::SendMessageW(hwnd, WM_ASK, 7, 0), 0);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(MessagesTest, SendMessageFromAWorkerRunsTheHandlerOnTheUiThreadAndReturnsItsResult) {
  MapWnd w;
  ASSERT_TRUE(w.CreateTop(L"cross"));
  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  // The send blocks the worker until the UI thread handles the message, so the UI thread has to
  // pump before it joins; joining first would leave both waiting. The result is stored before
  // done, so it is ready when the pump loop ends.
  std::thread worker([&] {
    result = ::SendMessageW(w.m_hWnd, WM_ASK, 50, 0);
    done = true;
  });
  while (!done) platform::PumpPending();
  worker.join();
  EXPECT_EQ(result.load(), 100);
  EXPECT_EQ(w.AskedOn, std::this_thread::get_id());
}

TEST_F(MessagesTest, CommandsRouteByNotificationCodeAndIdRange) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"map"));
  // MAKEWPARAM puts the control id in the low word and the notification code in the high word, and
  // the map has to match both.
  w.SendMessage(WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), 0);    // outside the range
  w.SendMessage(WM_COMMAND, MAKEWPARAM(1003, EN_KILLFOCUS), 0);  // same ids, other code
  w.SendMessage(WM_COMMAND, MAKEWPARAM(1003, EN_SETFOCUS), 0);   // no entry
  w.SendMessage(WM_COMMAND, MAKEWPARAM(2000, BN_CLICKED), 0);
  EXPECT_EQ(log,
            (std::vector<std::string>{"w:range 1000", "w:range 1009", "w:killfocus 1003", "w:single 2000"}));
}

TEST_F(MessagesTest, PrivateMessagesRouteByNumberThroughTheBaseClassMap) {
  std::vector<std::string> log;
  MapWnd w;
  w.Record(log, "w");
  ASSERT_TRUE(w.CreateTop(L"base"));
  // MapWnd has no entry for this number, so the 7 can only come from OnBaseOnly in the base map.
  EXPECT_EQ(w.SendMessage(WM_USER + 50), 7);
  EXPECT_EQ(w.SendMessage(WM_USER + 51), 0) << "a message no map takes goes to the default procedure";
  EXPECT_EQ(log, (std::vector<std::string>{"w:base-only"}));
}

// Notes a key twice, once before dispatch and once in its handler, so that the log shows both the
// order and whether the key was dispatched at all.
class PreWnd : public RecordingWnd {
 public:
  BOOL Eat = FALSE;
  BOOL PreTranslateMessage(MSG* msg) override {
    // Only key presses are noted, which keeps other pumped messages out of the log. Eat is not
    // limited that way: while it is TRUE, this window stops whatever message reaches it here.
    if (msg->message == WM_KEYDOWN) Note("pre " + std::to_string(msg->wParam));
    return Eat;
  }

 protected:
  afx_msg void OnKeyDown(UINT ch, UINT, UINT) { Note("keydown " + std::to_string(ch)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PreWnd, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(MessagesTest, PreTranslateMessageSeesAKeyOnTheFocusedWindowThenItsParentsBeforeDispatch) {
  std::vector<std::string> log;
  PreWnd top, child;
  top.Record(log, "top");
  child.Record(log, "child");
  ASSERT_TRUE(top.CreateTop(L"pre"));
  ASSERT_TRUE(child.CreateChild(&top, 5, RECT{10, 10, 60, 30}));
  child.SetFocus();
  platform::test::PressKey(VK_UP);
  platform::PumpPending();
  // The virtual key code of VK_UP is 38 and that of VK_DOWN is 40. The walk goes from the focused
  // child up to top, and only then does the child's handler run.
  EXPECT_EQ(log, (std::vector<std::string>{"child:pre 38", "top:pre 38", "child:keydown 38"}));
  log.clear();
  // Only the parent eats the key. The child still sees it first and returns FALSE, so the walk
  // goes on to top, whose TRUE ends it before OnKeyDown.
  top.Eat = TRUE;
  platform::test::PressKey(VK_DOWN);
  platform::PumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"child:pre 40", "top:pre 40"}))
      << "an eaten key is not dispatched";
}

TEST_F(MessagesTest, AWorkersSetWindowTextRunsOnTheUiThreadBeforeItReturns) {
  RecordingWnd w;
  ASSERT_TRUE(w.CreateTop(L"old"));
  std::atomic<bool> done{false};
  // The worker checks the text before it sets done, so the check covers the moment the call
  // returns and not some later pump.
  std::thread worker([&] {
    ::SetWindowTextW(w.m_hWnd, L"from worker");
    // The text is set when the call returns.
    EXPECT_EQ(platform::test::WindowText(w.m_hWnd), CString(L"from worker"));
    done = true;
  });
  while (!done) platform::PumpPending();
  worker.join();
  CString text;
  w.GetWindowText(text);
  EXPECT_EQ(text, CString(L"from worker"));
}

TEST_F(MessagesTest, RunOnUiThreadRunsInsideTheLoopTheUiThreadIsIn) {
  RecordingWnd w;
  ASSERT_TRUE(w.CreateTop(L"seam"));
  std::atomic<bool> ran{false};
  // A default thread id equals that of no running thread, so the last check also fails if the
  // callback never ran.
  std::thread::id ranOn;
  std::thread worker([&] {
    // The callback captures ranOn by reference, and ran is set only after this call returns, so
    // the UI thread keeps pumping for as long as the worker waits.
    platform::test::RunOnUiThread([&] { ranOn = std::this_thread::get_id(); });
    ran = true;
  });
  while (!ran) platform::PumpPending();
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// A window whose thread's message loop ends at the first message its map handles, sent or posted.
class QuittingWnd : public RecordingWnd {
 public:
  std::atomic<int> Handled{0};

 protected:
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) {
    Quit();
    return static_cast<LRESULT>(w * 2);
  }
  afx_msg LRESULT OnNoteMsg(WPARAM, LPARAM) {
    Quit();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  // PostQuitMessage acts on the calling thread, which is the window's own. The handler still
  // returns normally, so a sender gets its result (3 gives 6) before GetMessageW returns 0 and
  // ends the loop.
  void Quit() {
    ++Handled;
    ::PostQuitMessage(0);
  }
};

BEGIN_MESSAGE_MAP(QuittingWnd, CWnd)
ON_MESSAGE(WM_ASK, &QuittingWnd::OnAsk)
ON_MESSAGE(WM_NOTE, &QuittingWnd::OnNoteMsg)
END_MESSAGE_MAP()

// A thread whose last window goes at a message it was sent or posted ends at once, and its queue
// with it, while the thread that sent or posted it may still be on its way out of the call: that
// call is done with the queue before the queue can go.
TEST_F(MessagesTest, AThreadMayEndAndItsQueueGoAsSoonAsASentOrPostedMessageReachesIt) {
  // The outcome depends on thread timing, so both ways of delivery are tried 50 times, each round
  // with a new thread, window and queue.
  for (const bool sent : {true, false}) {
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE(testing::Message() << (sent ? "sent" : "posted") << ", round " << round);
      std::atomic<bool> ready{false};
      std::atomic<bool> ended{false};
      std::atomic<HWND> shown{nullptr};
      std::atomic<int> handled{0};
      // The inner block makes the window object go before ended is set, so the UI thread is still
      // pumping while the window is taken down.
      std::thread owner([&] {
        {
          QuittingWnd w;
          // If creation fails, shown stays null and the message loop is skipped, but ready is set
          // all the same; otherwise the UI thread would pump for ever.
          if (w.CreateTop(L"short-lived")) shown = w.m_hWnd;
          ready = true;
          MSG msg;
          while (shown && ::GetMessageW(&msg, nullptr, 0, 0)) ::DispatchMessageW(&msg);
          // The count is copied out because the window object is gone by the time the test's
          // thread looks at it.
          handled = w.Handled.load();
          w.DestroyWindow();
        }
        ended = true;
      });
      // The window's making and going run parts on the UI thread.
      while (!ready) platform::PumpPending();
      if (shown) {
        if (sent)
          EXPECT_EQ(::SendMessageW(shown, WM_ASK, 3, 0), 6);
        else
          EXPECT_TRUE(::PostMessageW(shown, WM_NOTE, 3, 0));
      }
      while (!ended) platform::PumpPending();
      // The join comes before the ASSERT below: a failed ASSERT returns from the test, and
      // destroying a thread that is still joinable would end the program.
      owner.join();
      ASSERT_NE(shown.load(), nullptr) << "the thread made no window";
      EXPECT_EQ(handled.load(), 1);
    }
  }
}

}  // namespace
