/*
 * Keeps one process-wide string behind a mutex: a setter replaces it whole and a reader gets its
 * own copy, made while the lock is held.
 */
#include "clipboard.h"

#include <mutex>

namespace platform::ui {
namespace {

struct Clipboard {
  std::mutex Mutex;
  std::wstring Text;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

}  // namespace

void SetClipboardText(std::wstring text) {
  std::lock_guard<std::mutex> hold(TheClipboard().Mutex);
  TheClipboard().Text = std::move(text);
}

std::wstring ClipboardText() {
  std::lock_guard<std::mutex> hold(TheClipboard().Mutex);
  return TheClipboard().Text;
}

}  // namespace platform::ui
