#include "answerers.h"

#include <mutex>

namespace platform {
namespace {

struct Answerers {
  std::mutex mutex;
  test::MessageBoxAnswerer messageBox;
  test::FileDialogAnswerer fileDialog;
};

Answerers& TheAnswerers() {
  static Answerers answerers;
  return answerers;
}

}  // namespace

namespace test {

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  std::lock_guard<std::mutex> hold(TheAnswerers().mutex);
  TheAnswerers().messageBox = std::move(answerer);
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  std::lock_guard<std::mutex> hold(TheAnswerers().mutex);
  TheAnswerers().fileDialog = std::move(answerer);
}

}  // namespace test

namespace ui {

std::optional<int> AskMessageBoxAnswerer(const test::MessageBoxRequest& request) {
  test::MessageBoxAnswerer answerer;
  {
    std::lock_guard<std::mutex> hold(TheAnswerers().mutex);
    answerer = TheAnswerers().messageBox;
  }
  if (!answerer) return std::nullopt;
  return answerer(request);
}

std::optional<test::FileDialogAnswer> AskFileDialogAnswerer(const test::FileDialogRequest& request) {
  test::FileDialogAnswerer answerer;
  {
    std::lock_guard<std::mutex> hold(TheAnswerers().mutex);
    answerer = TheAnswerers().fileDialog;
  }
  if (!answerer) return std::nullopt;
  return answerer(request);
}

}  // namespace ui
}  // namespace platform
