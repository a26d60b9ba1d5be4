// Conformance of modal dialogs: the owner's state, timers and sent messages inside
// nested loops, WM_CLOSE, ending an outer dialog from an inner loop, the end of every loop when
// the display is lost, the dialog keys, focus on open and close, dialog units.
#include "core_fixture.h"

#include "platform/display.h"
#include "platform/sync.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace coretest;

namespace {

// Posted from OnInit so that the handler runs inside the modal loop, once the dialog is fully
// open. It must differ from WM_ASK, which is WM_USER + 1.
constexpr UINT WM_RUN = WM_USER + 2;

// A main window with a timer handler, a cross-thread question and a way to run code
// from its own message handler.
class MainWnd : public RecordingWnd {
 public:
  std::function<void(UINT_PTR)> OnTick;
  std::function<LRESULT(WPARAM)> AskHandler;
  std::function<void()> RunHandler;
  int Ticks = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    ++Ticks;
    if (OnTick) OnTick(id);
  }
  // With no AskHandler the answer is twice the argument, so 21 gives 42.
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) { return AskHandler ? AskHandler(w) : static_cast<LRESULT>(w * 2); }
  afx_msg LRESULT OnRun(WPARAM, LPARAM) {
    if (RunHandler) RunHandler();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_ASK, &MainWnd::OnAsk)
ON_MESSAGE(WM_RUN, &MainWnd::OnRun)
END_MESSAGE_MAP()

class TestDialog : public CDialogEx {
 public:
  // With no parent given, the dialog is owned by the main window, which is therefore the window
  // disabled while it runs.
  explicit TestDialog(UINT id = kPlainDialog, CWnd* parent = nullptr) : CDialogEx(id, parent) {}
  std::function<void(TestDialog&)> OnInit;
  std::function<void(TestDialog&, UINT_PTR)> OnTick;
  std::function<void(TestDialog&)> RunHandler;
  // Runs instead of the default WM_CLOSE, as a main window's own close does.
  std::function<void(TestDialog&)> CloseHandler;
  bool IgnoreCancel = false;  // Esc, Cancel and WM_CLOSE leave the dialog open
  bool OkCalled = false, CancelCalled = false;

 protected:
  // The base runs first, so controls bound by the data exchange are attached when OnInit sees
  // them. TRUE leaves the choice of the first focused control to the dialog code.
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    if (OnInit) OnInit(*this);
    return TRUE;
  }
  void OnOK() override {
    OkCalled = true;
    CDialogEx::OnOK();
  }
  void OnCancel() override {
    // Returns before the flag is set, so CancelCalled means a Cancel that was carried out, not one
    // that was refused.
    if (IgnoreCancel) return;
    CancelCalled = true;
    CDialogEx::OnCancel();
  }
  // A CloseHandler replaces the base handling completely: no Cancel is posted unless the handler
  // does so itself.
  afx_msg void OnClose() {
    if (CloseHandler)
      CloseHandler(*this);
    else
      CDialogEx::OnClose();
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (OnTick) OnTick(*this, id);
  }
  afx_msg LRESULT OnRun(WPARAM, LPARAM) {
    if (RunHandler) RunHandler(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialogEx)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_MESSAGE(WM_RUN, &TestDialog::OnRun)
END_MESSAGE_MAP()

class DialogsTest : public CoreTest {
 protected:
  // The base set-up clears the main window, so Main is registered after it. Main is a member and
  // thus still exists when the base tear-down destroys its window.
  void SetUp() override {
    CoreTest::SetUp();
    // The program's main window is a dialog too: it keeps its focused control.
    ASSERT_TRUE(Main.CreateTop(L"main", RECT{100, 100, 900, 700}, WS_POPUP | WS_VISIBLE, WC_DIALOG));
    platform::SetMainWnd(&Main);
  }
  MainWnd Main;
};

TEST_F(DialogsTest, DoModalDisablesTheOwnerAndReturnsWhatEndDialogGave) {
  TestDialog dlg;
  BOOL ownerEnabledInside = TRUE;
  HWND ownerOfDialog = nullptr;
  // The owner's state is read here because it holds only while the dialog is open; DoModal has
  // enabled the owner again by the time it returns.
  dlg.OnInit = [&](TestDialog& d) {
    ownerEnabledInside = Main.IsWindowEnabled();
    ownerOfDialog = ::GetWindow(d.m_hWnd, GW_OWNER);
    d.PostMessage(WM_RUN);
  };
  dlg.RunHandler = [](TestDialog& d) { d.EndDialog(IDOK); };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_EQ(ownerOfDialog, Main.m_hWnd) << "a dialog made with no parent is owned by the main window";
  EXPECT_TRUE(Main.IsWindowEnabled());
  EXPECT_EQ(dlg.m_hWnd, nullptr) << "the dialog window is gone after DoModal";
  EXPECT_EQ(::GetActiveWindow(), Main.m_hWnd);
}

TEST_F(DialogsTest, WmCloseOfADialogPostsCancelAndEndsItWithIdCancel) {
  TestDialog dlg;
  bool stillRunningAfterClose = false;
  dlg.OnInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  dlg.RunHandler = [&](TestDialog& d) {
    // SendMessage returns once WM_CLOSE is handled, while the Cancel command still waits in the
    // queue. The next line reads the state between the two.
    d.SendMessage(WM_CLOSE);
    // The Cancel command is posted, not run inside the WM_CLOSE.
    stillRunningAfterClose = d.IsModalLoopRunning() && !d.CancelCalled;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillRunningAfterClose);
  EXPECT_TRUE(dlg.CancelCalled);
}

// Two modal loops are stacked here: the outer dialog's handler blocks in the inner DoModal, and a
// timer of the main window, below both, has to end the inner one.
TEST_F(DialogsTest, TheMainWindowsTimersKeepTickingInsideANestedDialog) {
  TestDialog outer, inner;
  int ticksWhileInner = 0;
  Main.SetTimer(2, 10, nullptr);
  outer.OnInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.RunHandler = [&](TestDialog& d) {
    inner.DoModal();
    d.EndDialog(IDOK);
  };
  Main.OnTick = [&](UINT_PTR) {
    if (inner.IsModalLoopRunning()) {
      // The fifth tick ends the inner loop; control then returns to the outer handler, which ends
      // its own dialog.
      if (++ticksWhileInner == 5) inner.EndDialog(IDOK);
    }
  };
  // DoModal holds this thread until the dialogs end, so the test cannot advance the clock by hand;
  // virtual time has to move by itself for the timer to fire.
  Clock.SetAutoAdvance(true);
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(ticksWhileInner, 5);
}

TEST_F(DialogsTest, ATimerHandlerCanRunADialogInWhichTheSameAndOtherTimersKeepTicking) {
  TestDialog progress;
  int nestedPoll = 0, nestedOther = 0, depth = 0;
  Main.OnTick = [&](UINT_PTR id) {
    ++depth;
    // A depth above 1 means this tick came while an earlier OnTick was still on the stack, that
    // is, from the progress dialog's loop.
    if (depth > 1) (id == 13 ? nestedPoll : nestedOther) += 1;
    // Only an outermost tick of timer 13 opens the dialog. Without the depth check, the nested
    // ticks of the same timer would call DoModal again on a dialog already running.
    if (id == 13 && depth == 1) progress.DoModal();
    --depth;
  };
  progress.OnInit = [](TestDialog& d) { d.SetTimer(1, 50, nullptr); };
  progress.OnTick = [&](TestDialog& d, UINT_PTR) {
    // Ends the dialog only after both timers have ticked three times inside it, so neither may be
    // held back by the handler that is still running.
    if (nestedPoll >= 3 && nestedOther >= 3) d.EndDialog(IDOK);
  };
  Main.SetTimer(13, 100, nullptr);
  Main.SetTimer(2, 10, nullptr);
  Clock.SetAutoAdvance(true);
  // Bounds the loop to fewer than 1000 pumped messages, so that timers which stop ticking fail the
  // checks below rather than keep the loop going.
  int guard = 0;
  while (!(nestedPoll >= 3 && nestedOther >= 3) && ++guard < 1000) platform::PumpMessage();
  platform::PumpPending();
  EXPECT_GE(nestedPoll, 3);
  EXPECT_GE(nestedOther, 3);
  EXPECT_FALSE(progress.IsModalLoopRunning());
}

TEST_F(DialogsTest, AWorkersSendMessageIsAnsweredWhileANestedDialogIsOpen) {
  TestDialog outer, inner;
  // Written on the UI thread and read by the worker, hence atomic. A non-null handle tells the
  // worker that the inner dialog has been created.
  std::atomic<HWND> innerOpen{nullptr};
  std::atomic<LRESULT> answer{0};
  bool answeredInsideInner = false;
  Main.AskHandler = [&](WPARAM w) {
    answeredInsideInner = inner.IsModalLoopRunning();
    return static_cast<LRESULT>(w + 1000);
  };
  outer.OnInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.RunHandler = [&](TestDialog& d) {
    inner.DoModal();
    d.EndDialog(IDOK);
  };
  inner.OnInit = [&](TestDialog& d) { innerOpen = d.m_hWnd; };
  std::thread worker([&] {
    while (!innerOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Blocks the worker until the UI thread has answered from the inner loop, giving 7 + 1000 =
    // 1007. The Cancel that closes the inner dialog is posted only afterwards, so the dialog
    // cannot close before the question is answered.
    answer = ::SendMessageW(Main.m_hWnd, WM_ASK, 7, 0);
    ::PostMessageW(innerOpen, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  worker.join();
  EXPECT_EQ(answer.load(), 1007);
  EXPECT_TRUE(answeredInsideInner);
}

TEST_F(DialogsTest, AWorkersSendMessageIsAnsweredWhileTheUiThreadWaitsForItAtClose) {
  // Manual reset and not signalled at first: it becomes set only when the worker has its answer.
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{0};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The UI thread pumps no messages at this point, so this send can finish only if the wait
    // itself handles it. The event is set after the answer, so WAIT_OBJECT_0 also shows that the
    // send was completed.
    answer = ::SendMessageW(Main.m_hWnd, WM_ASK, 21, 0);
    SetEvent(finished);
  });
  platform::SetClock(nullptr);  // the limit is real time here
  DWORD r = platform::WaitWhileHandlingSentMessages(1, &finished, 10000);
  worker.join();
  EXPECT_EQ(r, WAIT_OBJECT_0);
  EXPECT_EQ(answer.load(), 42);
  CloseHandle(finished);
}

TEST_F(DialogsTest, TheCloseWaitCanAnswerSentMessagesWithoutRunningTheirHandlers) {
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{0};
  bool handlerRan = false;
  Main.AskHandler = [&](WPARAM) {
    handlerRan = true;
    // Differs from the 0 the filter gives, so the answer would show if the handler had run.
    return LRESULT{1};
  };
  std::thread worker([&] {
    answer = ::SendMessageW(Main.m_hWnd, WM_ASK, 21, 0);
    SetEvent(finished);
  });
  platform::SetClock(nullptr);
  DWORD r = platform::WaitWhileHandlingSentMessages(1, &finished, 10000, [](const MSG& m, LRESULT* result) {
    // True means the filter has answered the message through result and the window's handler is
    // passed over; other messages are declined.
    if (m.message != WM_ASK) return false;
    *result = 0;
    return true;
  });
  worker.join();
  EXPECT_EQ(r, WAIT_OBJECT_0);
  EXPECT_EQ(answer.load(), 0);
  EXPECT_FALSE(handlerRan);
  CloseHandle(finished);
}

TEST_F(DialogsTest, TheCloseWaitEndsAtItsTimeLimit) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> waiting{true};
  // The limit is measured on the virtual clock, which this thread has to move because the UI
  // thread is blocked in the wait. At 100 ms a step, the 3000 ms are used up after about 30 steps.
  std::thread mover([&] {
    while (waiting) {
      Clock.Advance(100);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(platform::WaitWhileHandlingSentMessages(1, &never, 3000), static_cast<DWORD>(WAIT_TIMEOUT));
  // Must come before the join, since the mover leaves its loop only when it sees this flag.
  waiting = false;
  mover.join();
  CloseHandle(never);
}

TEST_F(DialogsTest, APostedCancelForTheOuterDialogHidesItInsideTheInnerLoopAndItReturnsWhenControlUnwinds) {
  TestDialog outer, inner;
  bool outerHiddenWhileInner = false, outerEndedWhileInner = false;
  bool innerReturnedFirst = false;
  INT_PTR innerResult = 0;
  outer.OnInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.RunHandler = [&](TestDialog& d) {
    // As a button of a skinned dialog does: close itself, then run an action whose own
    // modal loop dispatches the posted Cancel.
    d.SendMessage(WM_CLOSE);
    // The Cancel posted by the WM_CLOSE above is still queued and is dispatched by this inner
    // loop. It ends the outer dialog, but outer.DoModal cannot return before this handler does.
    innerResult = inner.DoModal();
    innerReturnedFirst = true;
  };
  inner.OnInit = [](TestDialog& d) { d.SetTimer(1, 10, nullptr); };
  // Posted messages go ahead of timers, so by this tick the Cancel has run: the outer dialog is
  // hidden and its loop marked as ended, though its call is still on the stack.
  inner.OnTick = [&](TestDialog& d, UINT_PTR) {
    outerHiddenWhileInner = !outer.IsWindowVisible();
    outerEndedWhileInner = outer.CancelCalled && !outer.IsModalLoopRunning();
    d.EndDialog(IDOK);
  };
  Clock.SetAutoAdvance(true);
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_TRUE(innerReturnedFirst);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_TRUE(outerHiddenWhileInner);
  EXPECT_TRUE(outerEndedWhileInner);
}

TEST_F(DialogsTest, ALostDisplayClosesTheMainWindowByItsOwnCloseAndThenEndsEveryLoop) {
  TestDialog main, inner;
  std::vector<std::string> order;
  main.OnInit = [&](TestDialog& d) {
    // Takes the place of the fixture's Main, so that the loss of the display reaches this dialog's
    // close handler.
    platform::SetMainWnd(&d);
    d.PostMessage(WM_RUN);
  };
  main.RunHandler = [&](TestDialog&) {
    // A loop that ends without EndDialog returns -1, which tells it apart from IDOK and IDCANCEL.
    order.push_back(inner.DoModal() == -1 ? "the inner loop ended unanswered"
                                          : "the inner loop was answered");
  };
  // A dialog that takes no close, as a progress dialog: only the end of every loop ends it.
  inner.IgnoreCancel = true;
  inner.OnInit = [](TestDialog&) {
    platform::InputEvent lost;
    lost.Type = platform::InputEvent::Kind::kDisplayLost;
    // The cast is not checked at run time; this test needs the display in use to be a
    // HeadlessDisplay. The event is queued before the inner loop starts and is met there.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).Push(lost);
  };
  // The main window's own closing path, as the program's: what it must finish before the end.
  main.CloseHandler = [&](TestDialog& d) {
    order.push_back(std::string("the main window closes") +
                    (inner.IsModalLoopRunning() ? " above a modal" : ""));
    // Only marks the main dialog as ended with IDCANCEL. Its DoModal returns after the inner loop
    // has ended too and RunHandler has unwound.
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(main.DoModal(), IDCANCEL);
  EXPECT_EQ(order, (std::vector<std::string>{"the main window closes above a modal",
                                             "the inner loop ended unanswered"}));
  EXPECT_FALSE(inner.CancelCalled);
  // The end of every loop stays posted for the loops still to come.
  MSG m;
  // Drains the queue up to WM_QUIT, which also takes it out, so it cannot end a loop of a later
  // test.
  bool quitPending = false;
  while (!quitPending && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) quitPending = m.message == WM_QUIT;
  EXPECT_TRUE(quitPending);
  // The main window is this test's own object: the fixture's tear-down must not reach it.
  platform::SetMainWnd(nullptr);
}

TEST_F(DialogsTest, EnterGivesOkAndEscGivesCancelThroughTheDialogKeys) {
  TestDialog a(kDialogWithControls), b(kDialogWithControls);
  // The key is queued before the loop starts, so it is the loop's own key handling that turns it
  // into a command.
  a.OnInit = [](TestDialog&) { platform::test::PressKey(VK_RETURN); };
  b.OnInit = [](TestDialog&) { platform::test::PressKey(VK_ESCAPE); };
  EXPECT_EQ(a.DoModal(), IDOK);
  EXPECT_TRUE(a.OkCalled);
  EXPECT_EQ(b.DoModal(), IDCANCEL);
  EXPECT_TRUE(b.CancelCalled);
}

class BoxWnd : public CWnd {
 public:
  std::vector<std::string>* Log = nullptr;
  std::string Name;
  // Logs the key and returns FALSE, which lets it go on to the dialog keys; TRUE would stop Tab
  // and Enter here.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && Log) Log->push_back(Name + ":pre " + std::to_string(msg->wParam));
    return FALSE;
  }

 protected:
  afx_msg void OnSetFocus(CWnd* old) {
    if (Log) Log->push_back(Name + ":setfocus");
    CWnd::OnSetFocus(old);
  }
  afx_msg void OnKillFocus(CWnd* next) {
    // Asks for the focus during the message itself, which shows whether it has already left this
    // window when the message arrives.
    if (Log) Log->push_back(Name + ":killfocus, focus is " + (::GetFocus() == m_hWnd ? "me" : "other"));
    CWnd::OnKillFocus(next);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BoxWnd, CWnd)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class BoxDialog : public TestDialog {
 public:
  BoxDialog() : TestDialog(kDialogWithControls) {}
  BoxWnd BoxA, BoxB;

 protected:
  // Runs from the base OnInitDialog, so both boxes are attached to their edits before a test's
  // OnInit uses them.
  void DoDataExchange(CDataExchange* dx) override {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kEditA, BoxA);
    DDX_Control(dx, kEditB, BoxB);
  }
};

TEST_F(DialogsTest, TheFocusedControlsPreTranslateMessageSeesAKeyBeforeTheDialogKeys) {
  std::vector<std::string> log;
  BoxDialog dlg;
  dlg.BoxA.Log = dlg.BoxB.Log = &log;
  dlg.BoxA.Name = "a";
  dlg.BoxB.Name = "b";
  dlg.OnInit = [&](TestDialog&) {
    // Drops whatever was logged during creation. The first box gets the focus after OnInitDialog
    // returns TRUE, which is why the expected log opens with its setfocus.
    log.clear();
    platform::test::PressKey(VK_TAB);
    platform::test::PressKey(VK_RETURN);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Key 9 is Tab and 13 is Enter. Tab is seen by a and moves the focus to b; Enter is seen by b
  // and ends the dialog, which takes the focus from b.
  EXPECT_EQ(log, (std::vector<std::string>{"a:setfocus", "a:pre 9", "a:killfocus, focus is other",
                                           "b:setfocus", "b:pre 13", "b:killfocus, focus is other"}));
}

TEST_F(DialogsTest, SetFocusSendsKillFocusToTheOldWindowBeforeSetFocusToTheNewInsideTheCall) {
  std::vector<std::string> log;
  BoxDialog dlg;
  dlg.BoxA.Log = dlg.BoxB.Log = &log;
  dlg.BoxA.Name = "a";
  dlg.BoxB.Name = "b";
  std::vector<std::string> during;
  dlg.OnInit = [&](TestDialog& d) {
    // Gives the focus a known start in box a; the log is then cleared so that only the move from a
    // to b is recorded.
    dlg.BoxA.SetFocus();
    log.clear();
    dlg.BoxB.SetFocus();
    // Copied at once, because closing the dialog later adds focus messages of its own to the log.
    during = log;  // both messages have run when SetFocus returns
    d.PostMessage(WM_COMMAND, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(during, (std::vector<std::string>{"a:killfocus, focus is other", "b:setfocus"}));
}

TEST_F(DialogsTest, OpeningADialogTakesTheFocusFromTheOwnerAndClosingItGivesItBack) {
  std::vector<std::string> log;
  BoxWnd edit;
  edit.Log = &log;
  edit.Name = "main-edit";
  ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 80, 30}, &Main, 1237));
  edit.SetFocus();
  log.clear();
  TestDialog dlg;
  std::vector<std::string> atInit;
  dlg.OnInit = [&](TestDialog& d) { d.PostMessage(WM_RUN); };
  dlg.RunHandler = [&](TestDialog& d) {
    // Read from the posted message rather than in OnInit, because the dialog takes the focus only
    // after OnInitDialog has returned.
    atInit = log;
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  EXPECT_EQ(atInit, (std::vector<std::string>{"main-edit:killfocus, focus is other"}));
  // Looks at the last entry, so the focus must come back to the edit after everything else the
  // closing does.
  EXPECT_EQ(log.back(), "main-edit:setfocus");
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);
}

TEST_F(DialogsTest, ADialogsSizeComesFromItsTemplateInDialogUnits) {
  TestDialog dlg;
  RECT client{};
  dlg.OnInit = [&](TestDialog& d) {
    d.GetClientRect(&client);
    // Ending the dialog during its set-up is allowed: DoModal still returns. The size is copied
    // first, as the window no longer exists after that.
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  // 280 x 150 dialog units of the 8-point dialog font at 96 DPI.
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 244);
  // At 144 DPI the 96 DPI size grows by a half: 420 * 1.5 = 630 and 244 * 1.5 = 366.
  RECT r = platform::DialogUnitsToPixels(RECT{0, 0, 280, 150}, 8, 144);
  EXPECT_EQ(r.right, 630);
  EXPECT_EQ(r.bottom, 366);
}

TEST_F(DialogsTest, DdxControlAttachesTheObjectToTheTemplateControl) {
  BoxDialog dlg;
  HWND controlA = nullptr;
  bool sameObject = false;
  dlg.OnInit = [&](TestDialog& d) {
    controlA = ::GetDlgItem(d.m_hWnd, kEditA);
    // FromHandle has to give back the attached member itself, not a temporary wrapper, or messages
    // to the edit would miss BoxA's handlers.
    sameObject = CWnd::FromHandle(controlA) == &dlg.BoxA;
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  EXPECT_NE(controlA, nullptr);
  EXPECT_TRUE(sameObject);
  EXPECT_EQ(dlg.BoxA.m_hWnd, nullptr) << "the control object lets go of its window with the dialog";
}

}  // namespace
