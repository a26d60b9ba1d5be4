// The headless display backend, the choice of backend and the DPI setting.
#include "platform/display.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

struct HeadlessDisplay::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<InputEvent> events;
  bool woken = false;
  NativeWindowId next = 1;
  int dpi = 96;
  int presents = 0;
};

HeadlessDisplay::HeadlessDisplay() : state_(std::make_unique<State>()) {}
HeadlessDisplay::~HeadlessDisplay() = default;

NativeWindowId HeadlessDisplay::CreateWindow(const RECT&, const std::wstring&, NativeWindowId, bool) {
  std::lock_guard lock(state_->mutex);
  return state_->next++;
}
void HeadlessDisplay::DestroyWindow(NativeWindowId) {}
void HeadlessDisplay::SetWindowRect(NativeWindowId, const RECT&) {}
void HeadlessDisplay::ShowWindow(NativeWindowId, bool) {}
void HeadlessDisplay::MinimizeWindow(NativeWindowId, bool) {}
void HeadlessDisplay::SetTitle(NativeWindowId, const std::wstring&) {}

void HeadlessDisplay::Present(NativeWindowId, const ImageView&, const RECT&) {
  std::lock_guard lock(state_->mutex);
  ++state_->presents;
}

void HeadlessDisplay::WaitForEvents(int timeoutMs) {
  std::unique_lock lock(state_->mutex);
  auto ready = [&] { return state_->woken || !state_->events.empty(); };
  if (timeoutMs < 0)
    state_->changed.wait(lock, ready);
  else
    state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  state_->woken = false;
}

bool HeadlessDisplay::NextEvent(InputEvent* event) {
  std::lock_guard lock(state_->mutex);
  if (state_->events.empty()) return false;
  *event = state_->events.front();
  state_->events.pop_front();
  return true;
}

void HeadlessDisplay::Wake() {
  {
    std::lock_guard lock(state_->mutex);
    state_->woken = true;
  }
  state_->changed.notify_all();
}

int HeadlessDisplay::Dpi() {
  std::lock_guard lock(state_->mutex);
  return state_->dpi;
}

RECT HeadlessDisplay::ScreenRect() {
  return RECT{0, 0, 1920, 1080};
}

void HeadlessDisplay::SetDpi(int dpi) {
  std::lock_guard lock(state_->mutex);
  state_->dpi = dpi > 0 ? dpi : 96;
}

void HeadlessDisplay::Push(const InputEvent& event) {
  {
    std::lock_guard lock(state_->mutex);
    state_->events.push_back(event);
  }
  state_->changed.notify_all();
}

int HeadlessDisplay::PresentCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->presents;
}

namespace {
std::mutex displayLock;
DisplayBackend* display = nullptr;  // never destroyed: windows may outlive static destruction
std::atomic<int> dpiSetting{0};
}  // namespace

DisplayBackend& GetDisplay() {
  std::lock_guard lock(displayLock);
  if (!display) display = new HeadlessDisplay;
  return *display;
}

void SetDisplay(std::unique_ptr<DisplayBackend> backend) {
  std::lock_guard lock(displayLock);
  delete display;
  display = backend.release();
}

int GetDpi() {
  int setting = dpiSetting.load();
  return setting > 0 ? setting : GetDisplay().Dpi();
}

void SetDpiSetting(int dpi) {
  dpiSetting.store(dpi > 0 ? dpi : 0);
}

}  // namespace platform
