// The headless display backend, the choice of backend, the DPI setting and the desktop name.
#include "platform/display.h"

#include "platform/cstring.h"

#include <errno.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

struct HeadlessDisplay::State {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<InputEvent> Events;
  // Remembers a Wake that comes while nobody is waiting, so the next wait returns at once.
  bool Woken = false;
  // Ids start at 1 and count up without being reused when a window is destroyed.
  NativeWindowId Next = 1;
  int Dpi = 96;
  int Presents = 0;
  std::vector<RECT> LastPresented;
};

HeadlessDisplay::HeadlessDisplay() : Shared(std::make_unique<State>()) {}
HeadlessDisplay::~HeadlessDisplay() = default;

NativeWindowId HeadlessDisplay::CreateWindow(const RECT&, const std::wstring&, NativeWindowId, bool,
                                             NativeWindowKind) {
  std::lock_guard lock(Shared->Mutex);
  return Shared->Next++;
}
void HeadlessDisplay::DestroyWindow(NativeWindowId) {}
void HeadlessDisplay::SetWindowRect(NativeWindowId, const RECT&) {}
void HeadlessDisplay::ShowWindow(NativeWindowId, bool) {}
// No window system to ask: the state changes at once.
bool HeadlessDisplay::MinimizeWindow(NativeWindowId, bool) {
  return true;
}
void HeadlessDisplay::SetTitle(NativeWindowId, const std::wstring&) {}

void HeadlessDisplay::Present(NativeWindowId, const ImageView&, const std::vector<RECT>& rects) {
  std::lock_guard lock(Shared->Mutex);
  ++Shared->Presents;
  // Holds the rectangles of the latest call alone, while the counter covers all calls and windows.
  Shared->LastPresented = rects;
}

void HeadlessDisplay::WaitForEvents(int timeoutMs) {
  std::unique_lock lock(Shared->Mutex);
  // The condition is tested before sleeping and after each notification, so events already queued
  // end the wait at once and a spurious wakeup does not.
  auto ready = [&] { return Shared->Woken || !Shared->Events.empty(); };
  // A negative timeout waits until there is an event or a wake; zero just tests the condition.
  if (timeoutMs < 0)
    Shared->Changed.wait(lock, ready);
  else
    Shared->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  // One return uses up the wake, however many calls to Wake led to it. Queued events stay for
  // NextEvent to fetch.
  Shared->Woken = false;
}

bool HeadlessDisplay::NextEvent(InputEvent* event) {
  std::lock_guard lock(Shared->Mutex);
  // The caller's event is left unchanged when the queue is empty.
  if (Shared->Events.empty()) return false;
  *event = Shared->Events.front();
  Shared->Events.pop_front();
  return true;
}

void HeadlessDisplay::Wake() {
  {
    std::lock_guard lock(Shared->Mutex);
    Shared->Woken = true;
  }
  // Notified after the lock is released, so the woken thread does not immediately block on it.
  Shared->Changed.notify_all();
}

int HeadlessDisplay::Dpi() {
  std::lock_guard lock(Shared->Mutex);
  return Shared->Dpi;
}

RECT HeadlessDisplay::ScreenRect() {
  return RECT{0, 0, 1920, 1080};
}

void HeadlessDisplay::SetDpi(int dpi) {
  std::lock_guard lock(Shared->Mutex);
  // Zero or a negative value restores 96.
  Shared->Dpi = dpi > 0 ? dpi : 96;
}

void HeadlessDisplay::Push(const InputEvent& event) {
  {
    std::lock_guard lock(Shared->Mutex);
    Shared->Events.push_back(event);
  }
  Shared->Changed.notify_all();
}

int HeadlessDisplay::PresentCount() const {
  std::lock_guard lock(Shared->Mutex);
  return Shared->Presents;
}

std::vector<RECT> HeadlessDisplay::LastPresentedRects() const {
  std::lock_guard lock(Shared->Mutex);
  // Returns a copy made under the lock, which a later Present does not change.
  return Shared->LastPresented;
}

namespace {
std::mutex DisplayLock;
DisplayBackend* Display = nullptr;  // never destroyed: windows may outlive static destruction
// Zero means no override, and GetDpi then asks the display.
std::atomic<int> DpiSetting{0};
std::mutex DesktopNameLock;
std::wstring DesktopNameSetting;
}  // namespace

DisplayBackend& GetDisplay() {
  std::lock_guard lock(DisplayLock);
  // The headless backend is created on first use if no other has been set.
  if (!Display) Display = new HeadlessDisplay;
  return *Display;
}

void SetDisplay(std::unique_ptr<DisplayBackend> backend) {
  std::lock_guard lock(DisplayLock);
  // References obtained earlier from GetDisplay become invalid here, so the backend has to be
  // chosen before others use it. Passing null makes the next GetDisplay create a headless one.
  delete Display;
  Display = backend.release();
}

int GetDpi() {
  int setting = DpiSetting.load();
  return setting > 0 ? setting : GetDisplay().Dpi();
}

void SetDpiSetting(int dpi) {
  DpiSetting.store(dpi > 0 ? dpi : 0);
}

void SetDesktopName(const std::wstring& name) {
  std::lock_guard lock(DesktopNameLock);
  DesktopNameSetting = name;
}

std::wstring DesktopName() {
  {
    std::lock_guard lock(DesktopNameLock);
    // An empty setting counts as none, and the name of the running program is used instead.
    if (!DesktopNameSetting.empty()) return DesktopNameSetting;
  }
  // The C library provides this name without its directory part.
  return FromUtf8(program_invocation_short_name);
}

}  // namespace platform
