// Test seams: the UI thread, synthetic input and reading windows.
#include "core_internal.h"

#include "test_support/test_seams.h"

using namespace platform::detail;

namespace platform::test {
namespace {

// Modifier bits that Post stamps on each event; they stay in force until SetKeyState replaces
// them.
UINT KeyState = 0;

// If no UI queue is set yet, the calling thread's queue becomes it, so the first seam used can
// decide which thread is the UI thread.
ThreadQueue& Ui() {
  ThreadQueue* q = UiQueue();
  if (!q) {
    SetUiQueue(&CurrentQueue());
    q = &CurrentQueue();
  }
  return *q;
}

void Post(InputEvent ev) {
  ev.KeyState = KeyState;
  PostInput(Ui(), ev);
}

// Left is 1, middle is 2 and anything else is 3.
int ButtonNumber(Button b) {
  return b == Button::kLeft ? 1 : b == Button::kMiddle ? 2 : 3;
}

void MouseEvent(InputEvent::Kind type, POINT screen, Button b) {
  InputEvent ev;
  ev.Type = type;
  ev.Screen = screen;
  ev.Button = ButtonNumber(b);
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
  MouseEvent(InputEvent::Kind::kMouseMove, screen, Button::kLeft);
}
void MouseDown(POINT screen, Button button) {
  MouseEvent(InputEvent::Kind::kButtonDown, screen, button);
}
void MouseUp(POINT screen, Button button) {
  MouseEvent(InputEvent::Kind::kButtonUp, screen, button);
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

// Posts down, up, down, up. The point is converted once, so both clicks hit the same screen
// position even if the window moves in between.
void DoubleClickWindow(HWND hwnd, POINT client) {
  POINT p = ClientPointOnScreen(hwnd, client);
  Click(p);
  Click(p);
}

void KeyDown(UINT vk, bool repeat, wchar_t ch) {
  // With no character given, these four keys supply their own control character; other keys keep
  // 0.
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
  ev.Type = InputEvent::Kind::kKeyDown;
  ev.Vk = vk;
  ev.Repeat = repeat;
  ev.Ch = ch;
  Post(ev);
}

void KeyUp(UINT vk) {
  InputEvent ev;
  ev.Type = InputEvent::Kind::kKeyUp;
  ev.Vk = vk;
  Post(ev);
}

void PressKey(UINT vk, wchar_t ch) {
  KeyDown(vk, false, ch);
  KeyUp(vk);
}

// Each wchar_t becomes one character event with no key-down or key-up around it; null or empty
// text posts nothing.
void TypeText(const wchar_t* text) {
  for (const wchar_t* p = text; p && *p; ++p) {
    InputEvent ev;
    ev.Type = InputEvent::Kind::kChar;
    ev.Ch = *p;
    Post(ev);
  }
}

void Wheel(int delta, POINT screen) {
  InputEvent ev;
  ev.Type = InputEvent::Kind::kWheel;
  ev.WheelDelta = delta;
  ev.Screen = screen;
  Post(ev);
}

// Aims at the middle of the focused window, or of the active one when nothing has focus: a window
// from (100, 50) to (300, 150) gives (200, 100). If neither exists, the point stays (0, 0).
void Wheel(int delta) {
  ThreadQueue& q = Ui();
  HWND over = q.Focus ? q.Focus.load() : q.Active.load();
  POINT middle{0, 0};
  {
    std::lock_guard lock(TreeLock());
    if (Window* w = Lookup(over)) {
      const RECT r = WindowRectOnScreen(w);
      middle = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
  }
  Wheel(delta, middle);
}

void SetKeyState(bool shift, bool control) {
  KeyState = (shift ? MK_SHIFT : 0) | (control ? MK_CONTROL : 0);
}

CString WindowText(HWND hwnd) {
  return CString(GetStoredText(hwnd));
}

RECT WindowRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(hwnd, &r);
  return r;
}

// The client rectangle starts out in client coordinates, so it is shifted by the place where the
// client origin lies on the screen.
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
  return Ui().Focus;
}
HWND ActiveWindow() {
  return Ui().Active;
}
HWND FindChild(HWND parent, int id) {
  return GetDlgItem(parent, id);
}

// Returns a copy made under the tree lock, which window creation and destruction hold while they
// change the list.
std::vector<HWND> TopLevelWindows() {
  std::lock_guard lock(TreeLock());
  return Ui().TopLevels;
}

// The active window counts only while it is visible; otherwise the answer is null.
HWND TopModalWindow() {
  HWND a = Ui().Active;
  return a && IsWindowVisible(a) ? a : nullptr;
}

int PaintCount(HWND hwnd) {
  // The lock keeps the window from being freed between the lookup and the read of its counter.
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->PaintCount : 0;
}

int ImagesMade(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  return w ? w->ImagesMade : 0;
}

}  // namespace platform::test
