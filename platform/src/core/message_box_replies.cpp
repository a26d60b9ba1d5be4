/*
 * Lets tests answer message boxes through two process-wide callbacks guarded by one mutex. A
 * request goes to the expected reply if one is set, else to the unexpected one; with neither, the
 * result is empty.
 */
#include "test_support/message_box_replies.h"

#include <mutex>

namespace platform::test {
namespace {

struct MessageBoxReplies {
  std::mutex Mutex;
  MessageBoxReply Expected;
  MessageBoxReply Unexpected;
};

MessageBoxReplies& TheMessageBoxReplies() {
  static MessageBoxReplies replies;
  return replies;
}

}  // namespace

void SetMessageBoxReply(MessageBoxReply reply) {
  std::lock_guard<std::mutex> hold(TheMessageBoxReplies().Mutex);
  TheMessageBoxReplies().Expected = std::move(reply);
}

void SetUnexpectedMessageBoxReply(MessageBoxReply reply) {
  std::lock_guard<std::mutex> hold(TheMessageBoxReplies().Mutex);
  TheMessageBoxReplies().Unexpected = std::move(reply);
}

std::optional<int> AskMessageBoxReply(const MessageBoxRequest& request) {
  MessageBoxReply reply;
  {
    std::lock_guard<std::mutex> hold(TheMessageBoxReplies().Mutex);
    reply =
        TheMessageBoxReplies().Expected ? TheMessageBoxReplies().Expected : TheMessageBoxReplies().Unexpected;
  }
  if (!reply) return std::nullopt;
  // Called on a copy with the mutex released, so a reply may itself set the next reply; std::mutex
  // is not recursive and would deadlock.
  return reply(request);
}

}  // namespace platform::test
