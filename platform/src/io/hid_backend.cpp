/*
 * Holds the one HID backend in use and lets it be swapped. CurrentHidBackend creates a hidraw
 * backend on first use unless one was chosen before; BackendMutex guards the selection, and
 * callers get shared ownership, so a swap does not destroy a backend still in use.
 */
#include "hid_backend.h"

#include <cwctype>
#include <mutex>
#include <utility>

namespace platform::io {

namespace {

std::mutex BackendMutex;

// Kept for the whole process: a backend may run a monitor thread until exit.
std::shared_ptr<HidBackend>& Selected() {
  static auto* selected = new std::shared_ptr<HidBackend>;
  return *selected;
}

}  // namespace

std::shared_ptr<HidBackend> CurrentHidBackend() {
  std::lock_guard lock(BackendMutex);
  if (!Selected()) Selected() = MakeHidrawBackend(hid::HidrawSettings{});
  return Selected();
}

GUID HidInterfaceClass() {
  return GUID{0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
}

bool SameDevicePath(std::wstring_view a, std::wstring_view b) {
  // Characters are folded one by one, so paths of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

}  // namespace platform::io

namespace platform::hid {

void UseHidrawBackend(const HidrawSettings& settings) {
  std::shared_ptr<io::HidBackend> backend = io::MakeHidrawBackend(settings);
  std::shared_ptr<io::HidBackend> previous;
  {
    std::lock_guard lock(io::BackendMutex);
    // The old backend leaves through previous, declared outside the block, so its destructor runs
    // after BackendMutex is released.
    previous = std::exchange(io::Selected(), std::move(backend));
  }
}

void UseLoopbackBackend() {
  std::shared_ptr<io::HidBackend> backend = io::MakeLoopbackBackend();
  std::shared_ptr<io::HidBackend> previous;
  {
    std::lock_guard lock(io::BackendMutex);
    previous = std::exchange(io::Selected(), std::move(backend));
  }
}

}  // namespace platform::hid
