// Conformance of modal dialogs: the owner's state, timers and sent messages inside
// nested loops, WM_CLOSE, ending an outer dialog from an inner loop, the dialog keys,
// focus on open and close, dialog units.
#include "core_fixture.h"

#include "platform/sync.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace coretest;

namespace {

constexpr UINT WM_ASK = WM_USER + 1;
constexpr UINT WM_RUN = WM_USER + 2;

// A main window with a timer handler, a cross-thread question and a way to run code
// from its own message handler.
class MainWnd : public RecordingWnd {
 public:
  std::function<void(UINT_PTR)> onTick;
  std::function<LRESULT(WPARAM)> onAsk;
  std::function<void()> onRun;
  int ticks = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    ++ticks;
    if (onTick) onTick(id);
  }
  afx_msg LRESULT OnAsk(WPARAM w, LPARAM) { return onAsk ? onAsk(w) : static_cast<LRESULT>(w * 2); }
  afx_msg LRESULT OnRun(WPARAM, LPARAM) {
    if (onRun) onRun();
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
  explicit TestDialog(UINT id = kPlainDialog, CWnd* parent = nullptr) : CDialogEx(id, parent) {}
  std::function<void(TestDialog&)> onInit;
  std::function<void(TestDialog&, UINT_PTR)> onTick;
  std::function<void(TestDialog&)> onRun;
  bool okCalled = false, cancelCalled = false;

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    if (onInit) onInit(*this);
    return TRUE;
  }
  void OnOK() override {
    okCalled = true;
    CDialogEx::OnOK();
  }
  void OnCancel() override {
    cancelCalled = true;
    CDialogEx::OnCancel();
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (onTick) onTick(*this, id);
  }
  afx_msg LRESULT OnRun(WPARAM, LPARAM) {
    if (onRun) onRun(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialogEx)
ON_WM_TIMER()
ON_MESSAGE(WM_RUN, &TestDialog::OnRun)
END_MESSAGE_MAP()

class DialogsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The program's main window is a dialog too: it keeps its focused control.
    ASSERT_TRUE(main.CreateTop(L"main", RECT{100, 100, 900, 700}, WS_POPUP | WS_VISIBLE, WC_DIALOG));
    platform::SetMainWnd(&main);
  }
  MainWnd main;
};

TEST_F(DialogsTest, DoModalDisablesTheOwnerAndReturnsWhatEndDialogGave) {
  TestDialog dlg;
  BOOL ownerEnabledInside = TRUE;
  HWND ownerOfDialog = nullptr;
  dlg.onInit = [&](TestDialog& d) {
    ownerEnabledInside = main.IsWindowEnabled();
    ownerOfDialog = ::GetWindow(d.m_hWnd, GW_OWNER);
    d.PostMessage(WM_RUN);
  };
  dlg.onRun = [](TestDialog& d) { d.EndDialog(IDOK); };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_EQ(ownerOfDialog, main.m_hWnd) << "a dialog made with no parent is owned by the main window";
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(dlg.m_hWnd, nullptr) << "the dialog window is gone after DoModal";
  EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
}

TEST_F(DialogsTest, WmCloseOfADialogPostsCancelAndEndsItWithIdCancel) {
  TestDialog dlg;
  bool stillRunningAfterClose = false;
  dlg.onInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  dlg.onRun = [&](TestDialog& d) {
    d.SendMessage(WM_CLOSE);
    // The Cancel command is posted, not run inside the WM_CLOSE.
    stillRunningAfterClose = d.IsModalLoopRunning() && !d.cancelCalled;
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillRunningAfterClose);
  EXPECT_TRUE(dlg.cancelCalled);
}

TEST_F(DialogsTest, TheMainWindowsTimersKeepTickingInsideANestedDialog) {
  TestDialog outer, inner;
  int ticksWhileInner = 0;
  main.SetTimer(2, 10, nullptr);
  outer.onInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.onRun = [&](TestDialog& d) {
    inner.DoModal();
    d.EndDialog(IDOK);
  };
  main.onTick = [&](UINT_PTR) {
    if (inner.IsModalLoopRunning()) {
      if (++ticksWhileInner == 5) inner.EndDialog(IDOK);
    }
  };
  clock.SetAutoAdvance(true);
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(ticksWhileInner, 5);
}

TEST_F(DialogsTest, ATimerHandlerCanRunADialogInWhichTheSameAndOtherTimersKeepTicking) {
  TestDialog progress;
  int nestedPoll = 0, nestedOther = 0, depth = 0;
  main.onTick = [&](UINT_PTR id) {
    ++depth;
    if (depth > 1) (id == 13 ? nestedPoll : nestedOther) += 1;
    if (id == 13 && depth == 1) progress.DoModal();
    --depth;
  };
  progress.onInit = [](TestDialog& d) { d.SetTimer(1, 50, nullptr); };
  progress.onTick = [&](TestDialog& d, UINT_PTR) {
    if (nestedPoll >= 3 && nestedOther >= 3) d.EndDialog(IDOK);
  };
  main.SetTimer(13, 100, nullptr);
  main.SetTimer(2, 10, nullptr);
  clock.SetAutoAdvance(true);
  int guard = 0;
  while (!(nestedPoll >= 3 && nestedOther >= 3) && ++guard < 1000) platform::PumpMessage();
  platform::PumpPending();
  EXPECT_GE(nestedPoll, 3);
  EXPECT_GE(nestedOther, 3);
  EXPECT_FALSE(progress.IsModalLoopRunning());
}

TEST_F(DialogsTest, AWorkersSendMessageIsAnsweredWhileANestedDialogIsOpen) {
  TestDialog outer, inner;
  std::atomic<HWND> innerOpen{nullptr};
  std::atomic<LRESULT> answer{0};
  bool answeredInsideInner = false;
  main.onAsk = [&](WPARAM w) {
    answeredInsideInner = inner.IsModalLoopRunning();
    return static_cast<LRESULT>(w + 1000);
  };
  outer.onInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.onRun = [&](TestDialog& d) {
    inner.DoModal();
    d.EndDialog(IDOK);
  };
  inner.onInit = [&](TestDialog& d) { innerOpen = d.m_hWnd; };
  std::thread worker([&] {
    while (!innerOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    answer = ::SendMessageW(main.m_hWnd, WM_ASK, 7, 0);
    ::PostMessageW(innerOpen, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  worker.join();
  EXPECT_EQ(answer.load(), 1007);
  EXPECT_TRUE(answeredInsideInner);
}

TEST_F(DialogsTest, AWorkersSendMessageIsAnsweredWhileTheUiThreadWaitsForItAtClose) {
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{0};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    answer = ::SendMessageW(main.m_hWnd, WM_ASK, 21, 0);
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
  main.onAsk = [&](WPARAM) {
    handlerRan = true;
    return LRESULT{1};
  };
  std::thread worker([&] {
    answer = ::SendMessageW(main.m_hWnd, WM_ASK, 21, 0);
    SetEvent(finished);
  });
  platform::SetClock(nullptr);
  DWORD r = platform::WaitWhileHandlingSentMessages(1, &finished, 10000, [](const MSG& m, LRESULT* result) {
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
  std::thread mover([&] {
    while (waiting) {
      clock.Advance(100);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(platform::WaitWhileHandlingSentMessages(1, &never, 3000), static_cast<DWORD>(WAIT_TIMEOUT));
  waiting = false;
  mover.join();
  CloseHandle(never);
}

TEST_F(DialogsTest, APostedCancelForTheOuterDialogHidesItInsideTheInnerLoopAndItReturnsWhenControlUnwinds) {
  TestDialog outer, inner;
  bool outerHiddenWhileInner = false, outerEndedWhileInner = false;
  bool innerReturnedFirst = false;
  INT_PTR innerResult = 0;
  outer.onInit = [](TestDialog& d) { d.PostMessage(WM_RUN); };
  outer.onRun = [&](TestDialog& d) {
    // As a button of a skinned dialog does: close itself, then run an action whose own
    // modal loop dispatches the posted Cancel.
    d.SendMessage(WM_CLOSE);
    innerResult = inner.DoModal();
    innerReturnedFirst = true;
  };
  inner.onInit = [](TestDialog& d) { d.SetTimer(1, 10, nullptr); };
  inner.onTick = [&](TestDialog& d, UINT_PTR) {
    outerHiddenWhileInner = !outer.IsWindowVisible();
    outerEndedWhileInner = outer.cancelCalled && !outer.IsModalLoopRunning();
    d.EndDialog(IDOK);
  };
  clock.SetAutoAdvance(true);
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_TRUE(innerReturnedFirst);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_TRUE(outerHiddenWhileInner);
  EXPECT_TRUE(outerEndedWhileInner);
}

TEST_F(DialogsTest, EnterGivesOkAndEscGivesCancelThroughTheDialogKeys) {
  TestDialog a(kDialogWithControls), b(kDialogWithControls);
  a.onInit = [](TestDialog&) { platform::test::PressKey(VK_RETURN); };
  b.onInit = [](TestDialog&) { platform::test::PressKey(VK_ESCAPE); };
  EXPECT_EQ(a.DoModal(), IDOK);
  EXPECT_TRUE(a.okCalled);
  EXPECT_EQ(b.DoModal(), IDCANCEL);
  EXPECT_TRUE(b.cancelCalled);
}

class BoxWnd : public CWnd {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && log) log->push_back(name + ":pre " + std::to_string(msg->wParam));
    return FALSE;
  }

 protected:
  afx_msg void OnSetFocus(CWnd* old) {
    if (log) log->push_back(name + ":setfocus");
    CWnd::OnSetFocus(old);
  }
  afx_msg void OnKillFocus(CWnd* next) {
    if (log) log->push_back(name + ":killfocus, focus is " + (::GetFocus() == m_hWnd ? "me" : "other"));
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
  BoxWnd boxA, boxB;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kEditA, boxA);
    DDX_Control(dx, kEditB, boxB);
  }
};

TEST_F(DialogsTest, TheFocusedControlsPreTranslateMessageSeesAKeyBeforeTheDialogKeys) {
  std::vector<std::string> log;
  BoxDialog dlg;
  dlg.boxA.log = dlg.boxB.log = &log;
  dlg.boxA.name = "a";
  dlg.boxB.name = "b";
  dlg.onInit = [&](TestDialog&) {
    log.clear();
    platform::test::PressKey(VK_TAB);
    platform::test::PressKey(VK_RETURN);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(log, (std::vector<std::string>{"a:setfocus", "a:pre 9", "a:killfocus, focus is other",
                                           "b:setfocus", "b:pre 13", "b:killfocus, focus is other"}));
}

TEST_F(DialogsTest, SetFocusSendsKillFocusToTheOldWindowBeforeSetFocusToTheNewInsideTheCall) {
  std::vector<std::string> log;
  BoxDialog dlg;
  dlg.boxA.log = dlg.boxB.log = &log;
  dlg.boxA.name = "a";
  dlg.boxB.name = "b";
  std::vector<std::string> during;
  dlg.onInit = [&](TestDialog& d) {
    dlg.boxA.SetFocus();
    log.clear();
    dlg.boxB.SetFocus();
    during = log;  // both messages have run when SetFocus returns
    d.PostMessage(WM_COMMAND, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(during, (std::vector<std::string>{"a:killfocus, focus is other", "b:setfocus"}));
}

TEST_F(DialogsTest, OpeningADialogTakesTheFocusFromTheOwnerAndClosingItGivesItBack) {
  std::vector<std::string> log;
  BoxWnd edit;
  edit.log = &log;
  edit.name = "main-edit";
  ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 80, 30}, &main, 1237));
  edit.SetFocus();
  log.clear();
  TestDialog dlg;
  std::vector<std::string> atInit;
  dlg.onInit = [&](TestDialog& d) { d.PostMessage(WM_RUN); };
  dlg.onRun = [&](TestDialog& d) {
    atInit = log;
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  EXPECT_EQ(atInit, (std::vector<std::string>{"main-edit:killfocus, focus is other"}));
  EXPECT_EQ(log.back(), "main-edit:setfocus");
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);
}

TEST_F(DialogsTest, ADialogsSizeComesFromItsTemplateInDialogUnits) {
  TestDialog dlg;
  RECT client{};
  dlg.onInit = [&](TestDialog& d) {
    d.GetClientRect(&client);
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  // 280 x 150 dialog units of the 8-point dialog font at 96 DPI.
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 244);
  RECT r = platform::DialogUnitsToPixels(RECT{0, 0, 280, 150}, 8, 144);
  EXPECT_EQ(r.right, 630);
  EXPECT_EQ(r.bottom, 366);
}

TEST_F(DialogsTest, DdxControlAttachesTheObjectToTheTemplateControl) {
  BoxDialog dlg;
  HWND controlA = nullptr;
  bool sameObject = false;
  dlg.onInit = [&](TestDialog& d) {
    controlA = ::GetDlgItem(d.m_hWnd, kEditA);
    sameObject = CWnd::FromHandle(controlA) == &dlg.boxA;
    d.EndDialog(IDOK);
  };
  dlg.DoModal();
  EXPECT_NE(controlA, nullptr);
  EXPECT_TRUE(sameObject);
  EXPECT_EQ(dlg.boxA.m_hWnd, nullptr) << "the control object lets go of its window with the dialog";
}

}  // namespace
