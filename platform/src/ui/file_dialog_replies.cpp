/*
 * Holds one process-wide reply function that answers file dialogs in place of a user; a mutex
 * guards it, and an empty function means no answer.
 */
#include "file_dialog_replies.h"

#include <mutex>

namespace platform {
namespace {

struct FileDialogReplies {
  std::mutex Mutex;
  test::FileDialogReply Reply;
};

FileDialogReplies& TheFileDialogReplies() {
  static FileDialogReplies replies;
  return replies;
}

}  // namespace

namespace test {

void SetFileDialogReply(FileDialogReply reply) {
  std::lock_guard<std::mutex> hold(TheFileDialogReplies().Mutex);
  TheFileDialogReplies().Reply = std::move(reply);
}

}  // namespace test

namespace ui {

std::optional<test::FileDialogAnswer> AskFileDialogReply(const test::FileDialogRequest& request) {
  test::FileDialogReply reply;
  {
    std::lock_guard<std::mutex> hold(TheFileDialogReplies().Mutex);
    // Copied under the lock but called after it is released, so a reply may install another one
    // without deadlocking.
    reply = TheFileDialogReplies().Reply;
  }
  if (!reply) return std::nullopt;
  return reply(request);
}

}  // namespace ui
}  // namespace platform
