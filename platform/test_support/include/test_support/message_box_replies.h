// Test seam of message boxes: a test reply sees every box the program opens and may answer it in
// place of a person, so no window is shown.
//
// The core keeps the replies, so that every test program can install the reply to the boxes no
// test expects, a program without the standard controls included; the ui module asks them
// before it shows a box.
//
// A test reply runs on the thread that opened the box (a worker thread's box included) and
// returns the answer, or nothing to let the real window open. Install one with the Set
// function; an empty function removes it. A box opened while no test reply is installed goes to
// the unexpected-box reply, where one is installed.
#pragma once

#include <functional>
#include <optional>

#include "platform/cstring.h"
#include "platform/winuser.h"

namespace platform::test {

struct MessageBoxRequest {
  HWND Owner = nullptr;
  CString Text;
  CString Caption;
  UINT Type = 0;
  LANGID Language = 0;  // the language the buttons are captioned in
  bool OnUiThread = true;
};
using MessageBoxReply = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxReply(MessageBoxReply reply);
// The reply to the boxes that open while no test reply is installed: a test program installs
// one for all its tests, so that a box no test expects is told at once instead of waiting for a
// person who never comes. The test reply a test installs for the boxes it expects comes first,
// and once it is removed this one answers again.
void SetUnexpectedMessageBoxReply(MessageBoxReply reply);
// A test reply that answers no box: each opens as a window, for a test that works the boxes
// themselves (clicks, keys, pictures).
inline std::optional<int> OpenEveryBox(const MessageBoxRequest&) {
  return std::nullopt;
}

// The answer of the installed reply (the test's, else the unexpected-box reply), or nothing when
// none is installed or it lets the window open: what a box asks before it shows.
std::optional<int> AskMessageBoxReply(const MessageBoxRequest& request);

}  // namespace platform::test
