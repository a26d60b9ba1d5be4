/*
 * Records device-change messages sent to test windows. Each window gets its own handler, but the
 * handlers append to one shared list, which the windows object empties when constructed and copies
 * out on request. Only one such object should therefore be in use at a time.
 */
#include "hid_test_support.h"

#include "platform/window_class.h"

#include <memory>
#include <mutex>

namespace {

// Guards the list below, since a test may read it on a different thread from the one handling
// messages.
std::mutex NoticesMutex;
std::vector<DeviceChangeWindows::Notice> ReceivedNotices;

class RecordingProc : public platform::ClassProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_DEVICECHANGE) return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    auto* interface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
    std::lock_guard lock(NoticesMutex);
    // The name is copied into the notice because the message data need not outlive the call.
    ReceivedNotices.push_back({hwnd, wParam, header->dbch_devicetype, interface->dbcc_name});
    return TRUE;
  }
};

constexpr const wchar_t* kClass = L"IoTestDeviceWindow";

}  // namespace

DeviceChangeWindows::DeviceChangeWindows() {
  platform::WindowClassInfo info;
  info.Name = kClass;
  info.MakeProc = [](HWND) { return std::make_unique<RecordingProc>(); };
  platform::RegisterWindowClass(info);
  std::lock_guard lock(NoticesMutex);
  ReceivedNotices.clear();
}

DeviceChangeWindows::~DeviceChangeWindows() {
  // Windows must be destroyed on the thread that created them, so the object has to end there too.
  for (HWND window : Windows) DestroyWindow(window);
}

HWND DeviceChangeWindows::Create() {
  HWND window = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Windows.push_back(window);
  return window;
}

std::vector<DeviceChangeWindows::Notice> DeviceChangeWindows::Notices() const {
  std::lock_guard lock(NoticesMutex);
  return ReceivedNotices;
}
