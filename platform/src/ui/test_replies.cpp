/*
 * Stores the functions that answer message boxes and file dialogs in a test, and asks them on
 * request. The setters replace a function under one shared mutex. The Ask functions copy it under
 * the same mutex and call the copy after unlocking, so a reply may itself set another reply
 * without deadlock.
 */
#include "test_replies.h"

#include <mutex>

namespace platform {
namespace {

struct TestReplies {
  std::mutex Mutex;
  test::MessageBoxReply MessageBox;
  test::MessageBoxReply UnexpectedMessageBox;
  test::FileDialogReply FileDialog;
};

// Built on first use, so the setters work even during static initialisation.
TestReplies& TheTestReplies() {
  static TestReplies replies;
  return replies;
}

}  // namespace

namespace test {

void SetMessageBoxReply(MessageBoxReply reply) {
  std::lock_guard<std::mutex> hold(TheTestReplies().Mutex);
  TheTestReplies().MessageBox = std::move(reply);
}

// Used as the fallback when no ordinary message box reply is set.
void SetUnexpectedMessageBoxReply(MessageBoxReply reply) {
  std::lock_guard<std::mutex> hold(TheTestReplies().Mutex);
  TheTestReplies().UnexpectedMessageBox = std::move(reply);
}

void SetFileDialogReply(FileDialogReply reply) {
  std::lock_guard<std::mutex> hold(TheTestReplies().Mutex);
  TheTestReplies().FileDialog = std::move(reply);
}

}  // namespace test

namespace ui {

// An empty result means that no reply function was set, not that the function declined to answer.
std::optional<int> AskMessageBoxReply(const test::MessageBoxRequest& request) {
  test::MessageBoxReply reply;
  {
    std::lock_guard<std::mutex> hold(TheTestReplies().Mutex);
    reply = TheTestReplies().MessageBox ? TheTestReplies().MessageBox : TheTestReplies().UnexpectedMessageBox;
  }
  if (!reply) return std::nullopt;
  return reply(request);
}

std::optional<test::FileDialogAnswer> AskFileDialogReply(const test::FileDialogRequest& request) {
  test::FileDialogReply reply;
  {
    std::lock_guard<std::mutex> hold(TheTestReplies().Mutex);
    reply = TheTestReplies().FileDialog;
  }
  if (!reply) return std::nullopt;
  return reply(request);
}

}  // namespace ui
}  // namespace platform
