// The chain of low-level mouse hooks.
#include "platform/mouse_hook.h"

#include "platform/display.h"

#include <algorithm>
#include <vector>

struct HHOOK__ {
  HOOKPROC Proc;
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
  return Chain()[index]->Proc(code, wParam, lParam);
}

// The mouse message a pointer event stands for, 0 for other events.
UINT HookMessage(const platform::InputEvent& ev) {
  using T = platform::InputEvent::Kind;
  static const UINT downs[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
  static const UINT ups[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
  switch (ev.Type) {
    case T::kMouseMove:
      return WM_MOUSEMOVE;
    case T::kWheel:
      return WM_MOUSEWHEEL;
    case T::kButtonDown:
      return ev.Button >= 1 && ev.Button <= 3 ? downs[ev.Button - 1] : 0;
    case T::kButtonUp:
      return ev.Button >= 1 && ev.Button <= 3 ? ups[ev.Button - 1] : 0;
    default:
      return 0;
  }
}

// The window layer's pointer filter while any hook is set: every pointer event, from the
// display or from the test seams, goes through the chain before it becomes a message.
bool FilterThroughHooks(const platform::InputEvent& ev, DWORD time) {
  UINT message = HookMessage(ev);
  if (!message) return false;
  DWORD data = ev.Type == platform::InputEvent::Kind::kWheel
                   ? static_cast<DWORD>(static_cast<WORD>(ev.WheelDelta)) << 16
                   : 0;
  return platform::RunMouseHooks(message, ev.Screen, data, time);
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (idHook != WH_MOUSE_LL || !proc) return nullptr;
  auto* hook = new HHOOK__{proc};
  Chain().insert(Chain().begin(), hook);
  platform::SetPointerFilter(FilterThroughHooks);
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
  if (Chain().empty()) platform::SetPointerFilter(nullptr);
  return TRUE;
}

namespace platform {

bool RunMouseHooks(UINT message, POINT screen, DWORD mouseData, DWORD time) {
  if (Chain().empty()) return false;
  MSLLHOOKSTRUCT info{screen, mouseData, 0, time, 0};
  return CallFrom(0, HC_ACTION, message, reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace platform
