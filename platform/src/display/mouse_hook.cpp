// The chain of low-level mouse hooks.
#include "platform/mouse_hook.h"

#include <algorithm>
#include <vector>

struct HHOOK__ {
  HOOKPROC proc;
};

namespace {

// Newest first. The hooks belong to the UI thread; a hook may unhook itself or another
// one while it runs, so the chain is walked by handle, not by iterator.
std::vector<HHOOK>& Chain() {
  static std::vector<HHOOK> chain;
  return chain;
}

LRESULT CallFrom(std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
  if (index >= Chain().size()) return 0;
  return Chain()[index]->proc(code, wParam, lParam);
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_MOUSE_LL || !proc) return nullptr;
  auto* hook = new HHOOK__{proc};
  Chain().insert(Chain().begin(), hook);
  return hook;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto it = std::find(Chain().begin(), Chain().end(), hook);
  if (it == Chain().end()) return 0;
  return CallFrom(static_cast<std::size_t>(it - Chain().begin()) + 1, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto it = std::find(Chain().begin(), Chain().end(), hook);
  if (it == Chain().end()) return FALSE;
  Chain().erase(it);
  delete hook;
  return TRUE;
}

namespace platform {

bool RunMouseHooks(UINT message, POINT screen, DWORD mouseData, DWORD time) {
  if (Chain().empty()) return false;
  MSLLHOOKSTRUCT info{screen, mouseData, 0, time, 0};
  return CallFrom(0, HC_ACTION, message, reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace platform
