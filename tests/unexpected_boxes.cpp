// Linked into every test program: a message box that opens while the test has installed no reply
// of its own (platform::test::SetMessageBoxReply) is one no test expects. It fails the test at
// once with the box's caption and text, as a fatal failure (the main window's tests close their
// window at the next tick of their script), and is answered as a person who declines would
// answer it, so that it never waits for a person who never comes.
#include "platform/cstring.h"
#include "platform/winuser.h"
#include "test_support/message_box_replies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The answer of the button that declines: Cancel where the box has one, else No, Abort or OK.
int DecliningAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

std::optional<int> FailTheTest(const platform::test::MessageBoxRequest& box) {
  const std::string caption = platform::ToUtf8(static_cast<LPCWSTR>(box.Caption));
  const std::string text = platform::ToUtf8(static_cast<LPCWSTR>(box.Text));
  const int answer = DecliningAnswer(box.Type);
  [&] {
    FAIL() << "a message box no test expects opened" << (box.OnUiThread ? "" : " on a worker thread")
           << ": \"" << caption << "\": \"" << text << "\" (answered " << answer << ")";
  }();
  return answer;
}

// Installs the reply at the start of every test, so a test that put in a reply of its own for
// this one finds it back at the next test.
class UnexpectedBoxesListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    platform::test::SetUnexpectedMessageBoxReply(FailTheTest);
  }
};

const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedBoxesListener);
  platform::test::SetUnexpectedMessageBoxReply(FailTheTest);
  return true;
}();

}  // namespace
