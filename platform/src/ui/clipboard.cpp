#include "clipboard.h"

#include <mutex>

namespace platform::ui {
namespace {

struct Clipboard {
  std::mutex mutex;
  std::wstring text;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

}  // namespace

void SetClipboardText(std::wstring text) {
  std::lock_guard<std::mutex> hold(TheClipboard().mutex);
  TheClipboard().text = std::move(text);
}

std::wstring ClipboardText() {
  std::lock_guard<std::mutex> hold(TheClipboard().mutex);
  return TheClipboard().text;
}

}  // namespace platform::ui
