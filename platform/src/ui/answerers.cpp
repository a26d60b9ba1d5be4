/*
 * Keeps one replaceable callback for message boxes and one for file dialogs, shared by all threads
 * under one mutex. The setters in test install them, and the Ask functions in ui call them or
 * return nullopt when none is installed.
 */
#include "answerers.h"

#include <mutex>

namespace platform {
namespace {

struct Answerers {
  std::mutex Mutex;
  test::MessageBoxAnswerer MessageBox;
  test::FileDialogAnswerer FileDialog;
};

Answerers& TheAnswerers() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static Answerers answerers;
  return answerers;
}

}  // namespace

namespace test {

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  std::lock_guard<std::mutex> hold(TheAnswerers().Mutex);
  TheAnswerers().MessageBox = std::move(answerer);
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  std::lock_guard<std::mutex> hold(TheAnswerers().Mutex);
  TheAnswerers().FileDialog = std::move(answerer);
}

}  // namespace test

namespace ui {

std::optional<int> AskMessageBoxAnswerer(const test::MessageBoxRequest& request) {
  test::MessageBoxAnswerer answerer;
  {
    // Copied under the lock and called after it is released, so an answerer may itself install
    // another one or ask again without a deadlock.
    std::lock_guard<std::mutex> hold(TheAnswerers().Mutex);
    answerer = TheAnswerers().MessageBox;
  }
  if (!answerer) return std::nullopt;
  return answerer(request);
}

std::optional<test::FileDialogAnswer> AskFileDialogAnswerer(const test::FileDialogRequest& request) {
  test::FileDialogAnswerer answerer;
  {
    std::lock_guard<std::mutex> hold(TheAnswerers().Mutex);
    answerer = TheAnswerers().FileDialog;
  }
  if (!answerer) return std::nullopt;
  return answerer(request);
}

}  // namespace ui
}  // namespace platform
