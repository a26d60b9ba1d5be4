// Message boxes: the test reply, the real box in both languages, its keys, its modal loop
// with timers running, and boxes opened by worker threads.
#include "platform/msgbox.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/strings.h"
#include "platform/thread_language.h"
#include "platform/winapp.h"
#include "platform/wnd.h"
#include "test_support/ui_test_replies.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Checks message box calls along two paths: a reply function that sees the request and may answer
// it without a window, and a real box that the test reads and answers itself. A reply that returns
// a number ends the call at once, while one that returns std::nullopt lets the real box show. A
// call that shows a box blocks until the box is answered, so the WhenBoxOpens callback has to be
// registered before the call. Where a timer or a worker depends on the UI thread, that thread must
// be running a modal loop, either the box's own or RunModalLoop.
constexpr LANGID kEnglish = 1033;
constexpr LANGID kChinese = 2052;

// The boxes open as windows unless a test installs a reply of its own.
class MessageBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test::SetMessageBoxReply(platform::test::OpenEveryBox);
  }
  // Removing the reply here also drops lambdas that captured a test body's locals by reference,
  // since those locals are gone once the body has returned.
  void TearDown() override {
    platform::test::SetMessageBoxReply({});
    UiTest::TearDown();
  }
};

// What the unexpected-box reply saw, and on which thread.
struct UnexpectedBoxes {
  // Guards Seen because the reply runs on whichever thread opened the box. The tests read Seen
  // without the lock, but only after the call has returned or the worker has been joined.
  std::mutex Mutex;
  std::vector<platform::test::MessageBoxRequest> Seen;
  // IDNO is returned even for MB_OK boxes. Such a box has no No button, so this result shows that
  // the answer came from here and not from a real box.
  int Answer = IDNO;

  // The returned function keeps a plain pointer to this object, so the object must outlive the
  // time the reply is installed.
  platform::test::MessageBoxReply Reply() {
    return [this](const platform::test::MessageBoxRequest& r) -> std::optional<int> {
      std::lock_guard lock(Mutex);
      Seen.push_back(r);
      return Answer;
    };
  }
};

TEST_F(MessageBoxTest, TheUnexpectedBoxReplyAnswersOnlyWhileNoTestReplyIsInstalled) {
  UnexpectedBoxes unexpected;
  platform::test::SetUnexpectedMessageBoxReply(unexpected.Reply());
  // The fixture's own reply counts as a test reply, so it has to go before the unexpected-box
  // reply is asked at all.
  platform::test::SetMessageBoxReply({});
  EXPECT_EQ(MessageBoxExW(Host, L"Import failed", L"Alert", MB_YESNO, kChinese), IDNO);
  ASSERT_EQ(unexpected.Seen.size(), 1u);
  EXPECT_EQ(unexpected.Seen[0].Text, L"Import failed");
  EXPECT_EQ(unexpected.Seen[0].Caption, L"Alert");
  EXPECT_EQ(unexpected.Seen[0].Type, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(unexpected.Seen[0].Language, kChinese);
  EXPECT_TRUE(unexpected.Seen[0].OnUiThread);

  // A test reply comes first, and the unexpected-box reply answers again once it is removed.
  int expected = 0;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest&) -> std::optional<int> {
    ++expected;
    return IDYES;
  });
  EXPECT_EQ(MessageBoxExW(Host, L"Reset all parameters?", L"Alert", MB_YESNO, kEnglish), IDYES);
  EXPECT_EQ(expected, 1);
  EXPECT_EQ(unexpected.Seen.size(), 1u);
  platform::test::SetMessageBoxReply({});
  EXPECT_EQ(MessageBoxExW(Host, L"Too small memory!", L"", MB_OK, kEnglish), IDNO);
  EXPECT_EQ(unexpected.Seen.size(), 2u);

  // A worker's box is answered on the worker, without waiting for the UI thread.
  std::atomic<int> workerResult{-1};
  std::thread worker([&] { workerResult = MessageBoxExW(Host, L"USB", L"", MB_OK, kEnglish); });
  // The join blocks the UI thread without dispatching messages, so a worker call that needed that
  // thread would hang here instead of returning.
  worker.join();
  EXPECT_EQ(workerResult, IDNO);
  ASSERT_EQ(unexpected.Seen.size(), 3u);
  EXPECT_FALSE(unexpected.Seen[2].OnUiThread);
  EXPECT_EQ(platform::test::TopLevelWindows().size(), 1u) << "no box was shown";
  platform::test::SetUnexpectedMessageBoxReply({});
}

// An installed test reply settles the matter even when it gives no answer: the request goes on to
// the real box and does not fall through to the unexpected-box reply, whose list stays empty.
TEST_F(MessageBoxTest, ATestReplyThatAnswersNothingOpensTheBoxAlsoWithAnUnexpectedBoxReply) {
  UnexpectedBoxes unexpected;
  platform::test::SetUnexpectedMessageBoxReply(unexpected.Reply());
  CString shown;
  WhenBoxOpens([&](HWND box) {
    // Child id 0xFFFF is the control that holds the message text. It is read before the click,
    // while the box still exists.
    shown = platform::test::WindowText(platform::test::FindChild(box, 0xFFFF));
    ClickButton(box, IDOK);
  });
  EXPECT_EQ(MessageBoxExW(Host, L"Import failed", L"Alert", MB_OK, kEnglish), IDOK);
  EXPECT_EQ(shown, L"Import failed");
  EXPECT_EQ(unexpected.Seen.size(), 0u);
  platform::test::SetUnexpectedMessageBoxReply({});
}

TEST_F(MessageBoxTest, TheTestReplySeesTheBoxAndAnswersIt) {
  std::vector<platform::test::MessageBoxRequest> seen;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& r) -> std::optional<int> {
    seen.push_back(r);
    return IDYES;
  });
  EXPECT_EQ(MessageBoxExW(Host, L"Reset all parameters?", L"Alert", MB_YESNO | MB_ICONWARNING, kChinese),
            IDYES);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Text, L"Reset all parameters?");
  EXPECT_EQ(seen[0].Caption, L"Alert");
  EXPECT_EQ(seen[0].Type, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(seen[0].Language, kChinese);
  EXPECT_EQ(seen[0].Owner, Host);
  EXPECT_TRUE(seen[0].OnUiThread);
  EXPECT_EQ(platform::test::TopLevelWindows().size(), 1u) << "no window was shown";
}

TEST_F(MessageBoxTest, ButtonCaptionsFollowTheBoxLanguage) {
  struct Case {
    const char* Name;
    UINT Type;
    LANGID Language;
    // Button ids with their expected captions. The last entry is the one the test clicks, which
    // for Yes/No is IDNO and so differs from what the default button would return.
    std::vector<std::pair<int, const wchar_t*>> Buttons;
    const wchar_t* Text;
  } cases[] = {
      {"message_box_en",
       MB_YESNO | MB_ICONWARNING,
       kEnglish,
       {{IDYES, L"Yes"}, {IDNO, L"No"}},
       L"Are you sure you want to restore the factory settings?"},
      {"message_box_zh",
       MB_YESNO | MB_ICONWARNING,
       kChinese,
       {{IDYES, L"是"}, {IDNO, L"否"}},
       L"确定要恢复出厂设置吗？"},
      {"message_box_ok_en", MB_OK, kEnglish, {{IDOK, L"OK"}}, L"Save the data successfully!"},
      {"message_box_ok_zh", MB_OK, kChinese, {{IDOK, L"确定"}}, L"恭喜，保存数据成功！"},
  };
  for (const Case& c : cases) {
    std::vector<CString> captions;
    WhenBoxOpens([&](HWND box) {
      for (auto& [id, caption] : c.Buttons)
        captions.push_back(platform::test::WindowText(platform::test::FindChild(box, id)));
      EXPECT_EQ(platform::test::WindowText(platform::test::FindChild(box, 0xFFFF)), c.Text) << c.Name;
      EXPECT_FALSE(platform::test::Enabled(Host)) << "the owner is disabled while the box is open";
      Snapshot(box, c.Name);
      ClickButton(box, c.Buttons.back().first);
    });
    EXPECT_EQ(MessageBoxExW(Host, c.Text, L"Veltra", c.Type, c.Language), c.Buttons.back().first) << c.Name;
    // The sizes match only if the callback ran exactly once for this case. This has to hold before
    // the loop below uses one index for both lists.
    ASSERT_EQ(captions.size(), c.Buttons.size()) << c.Name;
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(captions[i], c.Buttons[i].second) << c.Name;
    EXPECT_TRUE(platform::test::Enabled(Host)) << c.Name;
    Clock.Advance(1000);
  }
}

TEST_F(MessageBoxTest, KeysAnswerByTheBoxType) {
  struct Case {
    const char* Name;
    UINT Type;
    // Pressed in order into one open box. In the Esc, Enter row the box must survive Esc, because
    // only the later Enter can produce IDYES; in the Tab, Enter row Tab moves the focus from Yes
    // to No, so Enter returns IDNO.
    std::vector<UINT> Keys;
    int Result;
  } cases[] = {
      {"Enter on Yes/No", MB_YESNO, {VK_RETURN}, IDYES},
      {"Enter with the second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {"Esc on OK", MB_OK | MB_ICONWARNING, {VK_ESCAPE}, IDOK},
      {"Esc on Yes/No does nothing", MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
      {"Tab then Enter", MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
      {"Esc on OK/Cancel", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
  };
  for (const Case& c : cases) {
    WhenBoxOpens([&](HWND) {
      for (UINT key : c.Keys) platform::test::PressKey(key);
    });
    EXPECT_EQ(MessageBoxExW(Host, L"text", L"caption", c.Type, kEnglish), c.Result) << c.Name;
  }
}

// The hook is entered again while its first call is still inside MessageBoxExW. Tick 1 opens the
// box, ticks 2 to 6 arrive through the box's own loop, and the fifth of these posts IDOK, which
// lets the first call go on and stop the timer.
TEST_F(MessageBoxTest, ABoxOpenedInsideATimerTickKeepsTheTimersFiring) {
  int ticks = 0;
  int ticksWhileOpen = 0;
  int boxResult = 0;
  bool inBox = false;
  HostHook() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message != WM_TIMER || wParam != 13) return false;
    ++ticks;
    if (inBox) {
      // Posted, not sent, so this nested tick returns before the box handles the command. The
      // exact count of 5 also needs the box to close before another tick is dispatched.
      if (++ticksWhileOpen == 5) PostMessageW(platform::test::TopModalWindow(), WM_COMMAND, IDOK, 0);
      return true;
    }
    if (ticks == 1) {
      // Must be set before the call, which does not return until the box is closed; otherwise the
      // nested ticks would not be counted as such.
      inBox = true;
      boxResult = MessageBoxExW(hwnd, L"Import failed", L"Alert", MB_OK, kEnglish);
      inBox = false;
      KillTimer(hwnd, 13);
    }
    return true;
  };
  SetTimer(Host, 13, 100, nullptr);
  // The loop runs as long as the condition is true. Zero can stand for "not answered yet" because
  // IDOK is 1.
  platform::RunModalLoop([&] { return boxResult == 0; });
  EXPECT_EQ(boxResult, IDOK);
  EXPECT_EQ(ticksWhileOpen, 5);
}

TEST_F(MessageBoxTest, AWorkersBoxBlocksOnlyThatWorker) {
  std::atomic<int> ticks{0};
  HostHook() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_TIMER) return false;
    ++ticks;
    return true;
  };
  SetTimer(Host, 2, 10, nullptr);
  // Starts as true so that the false expected at the end can only have come from the reply. It is
  // atomic because the reply runs on the worker.
  std::atomic<bool> onUiThreadSeen{true};
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& r) -> std::optional<int> {
    onUiThreadSeen = r.OnUiThread;
    return std::nullopt;  // show the real box
  });
  int ticksAtOpen = -1;
  WhenBoxOpens([&](HWND box) {
    ticksAtOpen = ticks;
    // Let the UI thread run its timers with the box open, then answer.
    SetTimer(Host, 3, 200, nullptr);
    // Replaces the hook that counted every timer alike, so that timer 3 can close the box while
    // timer 2 keeps counting. The box handle is captured by value because this hook outlives the
    // callback whose parameter it is.
    HostHook() = [&, box](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (message != WM_TIMER) return false;
      if (wParam == 3) {
        KillTimer(hwnd, 3);
        ClickButton(box, IDOK);
      } else {
        ++ticks;
      }
      return true;
    };
  });
  std::atomic<int> workerResult{-1};
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    workerResult = MessageBoxExW(Host, L"Save the data successfully!", L"Alert", MB_OK, kEnglish);
    // Set after the result is stored, so once the loop below sees it, workerResult is final.
    workerDone = true;
  });
  platform::RunModalLoop([&] { return !workerDone; });
  worker.join();
  KillTimer(Host, 2);
  EXPECT_EQ(workerResult, IDOK);
  EXPECT_FALSE(onUiThreadSeen);
  EXPECT_GE(ticksAtOpen, 0);
  // Timer 2 is due every 10 ms and the box stays open for about 200 ms, which leaves room for
  // roughly 20 ticks; asking for 10 tolerates late ones.
  EXPECT_GE(ticks - ticksAtOpen, 10) << "the UI thread's timers ran while the worker waited";
}

// Neither call names a language, so both take the calling thread's. They differ in the owner:
// MessageBoxW keeps the null it was given, while AfxMessageBox supplies the main window.
TEST_F(MessageBoxTest, PlainBoxesTakeTheThreadsLanguageAndTheMainWindow) {
  std::vector<platform::test::MessageBoxRequest> seen;
  platform::test::SetMessageBoxReply([&](const platform::test::MessageBoxRequest& r) -> std::optional<int> {
    seen.push_back(r);
    return IDOK;
  });
  platform::SetMainWnd(CWnd::FromHandle(Host));
  SetThreadUILanguage(kChinese);
  MessageBoxW(nullptr, L"USB发送buff越界!", L"", MB_OK);
  SetThreadUILanguage(kEnglish);
  AfxMessageBox(L"Too small memory!");
  // Without an application name the framework's box takes the title string, as the others do.
  static const platform::StringResource kTitles[] = {{AFX_IDS_APP_TITLE, kEnglish, L"Alert"},
                                                     {AFX_IDS_APP_TITLE, kChinese, L"提示"}};
  // Registered between the second and third box, so seen[1] shows the caption used without a title
  // string, and seen[2] and seen[3] show the registered title in each language.
  platform::RegisterStrings(kTitles);
  AfxMessageBox(L"Too small memory!");
  SetThreadUILanguage(kChinese);
  AfxMessageBox(L"内存太小!");
  // The language and the main window are reset before the first assertion that can leave the body
  // early, so a failure does not carry them into later tests.
  SetThreadUILanguage(0);
  platform::SetMainWnd(nullptr);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].Language, kChinese);
  EXPECT_EQ(seen[0].Owner, nullptr);
  EXPECT_EQ(seen[1].Language, kEnglish);
  EXPECT_EQ(seen[1].Owner, Host);
  EXPECT_EQ(seen[1].Type, MB_OK);
  EXPECT_FALSE(seen[1].Caption.IsEmpty()) << "a box is never untitled";
  EXPECT_EQ(seen[2].Caption, CString(L"Alert"));
  EXPECT_EQ(seen[3].Caption, CString(L"提示"));
  EXPECT_EQ(seen[3].Language, kChinese);
}

TEST_F(MessageBoxTest, AWorkersSentMessageIsAnsweredWhileABoxIsOpen) {
  constexpr UINT kParamImageRead = WM_USER + 115;
  std::atomic<int> handled{0};
  HostHook() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != kParamImageRead) return false;
    ++handled;
    *result = 75;
    return true;
  };
  std::atomic<LRESULT> reply{0};
  // Declared outside the callback and joined only after the box has closed. Joining inside the
  // callback would deadlock, as the worker waits for an answer that the blocked UI thread has to
  // give.
  std::thread worker;
  WhenBoxOpens([&](HWND box) {
    worker = std::thread([&, box] {
      // Returns only once the UI thread has run the hook, and that thread is inside the box's
      // loop. The box is closed by the post that follows, so a loop that ignored sent messages
      // would hang the test.
      reply = SendMessageW(Host, kParamImageRead, 0, 0);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
  });
  EXPECT_EQ(MessageBoxExW(Host, L"Import failed", L"Alert", MB_OK, kEnglish), IDOK);
  worker.join();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(reply, 75);
}

}  // namespace
}  // namespace ui_test
