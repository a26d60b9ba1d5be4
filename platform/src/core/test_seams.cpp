// Test seams: the UI thread, synthetic input and reading windows.
#include "core_internal.h"

#include "platform/test_seams.h"

using namespace platform::detail;

namespace platform::test {
namespace {

UINT keyState = 0;

ThreadQueue& Ui() {
  ThreadQueue* q = UiQueue();
  if (!q) {
    SetUiQueue(&CurrentQueue());
    q = &CurrentQueue();
  }
  return *q;
}

void Post(InputEvent ev) {
  ev.keyState = keyState;
  PostInput(Ui(), ev);
}

int ButtonNumber(Button b) {
  return b == Button::Left ? 1 : b == Button::Middle ? 2 : 3;
}

void MouseEvent(InputEvent::Type type, POINT screen, Button b) {
  InputEvent ev;
  ev.type = type;
  ev.screen = screen;
  ev.button = ButtonNumber(b);
  Post(ev);
}

}  // namespace

void SetUiThread() {
  SetUiQueue(&CurrentQueue());
}
bool IsUiThread() {
  return UiQueue() == &CurrentQueue();
}

void RunOnUiThread(const std::function<void()>& fn) {
  RunOnQueue(Ui(), fn);
}
void PostToUiThread(std::function<void()> fn) {
  PostTask(Ui(), std::move(fn));
}

void MouseMoveTo(POINT screen) {
  MouseEvent(InputEvent::Type::MouseMove, screen, Button::Left);
}
void MouseDown(POINT screen, Button button) {
  MouseEvent(InputEvent::Type::ButtonDown, screen, button);
}
void MouseUp(POINT screen, Button button) {
  MouseEvent(InputEvent::Type::ButtonUp, screen, button);
}
void Click(POINT screen, Button button) {
  MouseDown(screen, button);
  MouseUp(screen, button);
}

POINT ClientPointOnScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

void ClickWindow(HWND hwnd, POINT client, Button button) {
  Click(ClientPointOnScreen(hwnd, client), button);
}

void DoubleClickWindow(HWND hwnd, POINT client) {
  POINT p = ClientPointOnScreen(hwnd, client);
  Click(p);
  Click(p);
}

void KeyDown(UINT vk, bool repeat, wchar_t ch) {
  if (!ch) {
    switch (vk) {
      case VK_RETURN:
        ch = L'\r';
        break;
      case VK_ESCAPE:
        ch = 0x1B;
        break;
      case VK_TAB:
        ch = L'\t';
        break;
      case VK_BACK:
        ch = 0x08;
        break;
    }
  }
  InputEvent ev;
  ev.type = InputEvent::Type::KeyDown;
  ev.vk = vk;
  ev.repeat = repeat;
  ev.ch = ch;
  Post(ev);
}

void KeyUp(UINT vk) {
  InputEvent ev;
  ev.type = InputEvent::Type::KeyUp;
  ev.vk = vk;
  Post(ev);
}

void PressKey(UINT vk, wchar_t ch) {
  KeyDown(vk, false, ch);
  KeyUp(vk);
}

void TypeText(const wchar_t* text) {
  for (const wchar_t* p = text; p && *p; ++p) {
    InputEvent ev;
    ev.type = InputEvent::Type::Char;
    ev.ch = *p;
    Post(ev);
  }
}

void Wheel(int delta, POINT screen) {
  InputEvent ev;
  ev.type = InputEvent::Type::Wheel;
  ev.wheelDelta = delta;
  ev.screen = screen;
  Post(ev);
}

void SetKeyState(bool shift, bool control) {
  keyState = (shift ? MK_SHIFT : 0) | (control ? MK_CONTROL : 0);
}

CString WindowText(HWND hwnd) {
  return CString(GetStoredText(hwnd));
}

RECT WindowRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(hwnd, &r);
  return r;
}

RECT ClientRectOnScreen(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  GetClientRect(hwnd, &r);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  OffsetRect(&r, o.x, o.y);
  return r;
}

bool Visible(HWND hwnd) {
  return IsWindowVisible(hwnd) != FALSE;
}
bool Enabled(HWND hwnd) {
  return IsWindowEnabled(hwnd) != FALSE;
}
HWND Focus() {
  return Ui().focus;
}
HWND ActiveWindow() {
  return Ui().active;
}
HWND FindChild(HWND parent, int id) {
  return GetDlgItem(parent, id);
}

std::vector<HWND> TopLevelWindows() {
  std::lock_guard lock(TreeLock());
  return Ui().topLevels;
}

HWND TopModalWindow() {
  HWND a = Ui().active;
  return a && IsWindowVisible(a) ? a : nullptr;
}

int PaintCount(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->paintCount : 0;
}

}  // namespace platform::test
