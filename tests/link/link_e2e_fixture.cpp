/*
 * Creates the invisible window behind RecordingHost and records the messages that reach it. The
 * window class is registered once and shared, while each host makes its own window; HostBeingMade
 * tells the class's procedure object which host it belongs to, and from then on it passes messages
 * to that host's Handle.
 */
#include "link_e2e_fixture.h"

#include "platform/window_class.h"

#include <memory>

namespace link_e2e {
namespace {

constexpr const wchar_t* kWindowClass = L"LinkE2eMainWindow";

class HostWindowProc : public platform::ClassProc {
 public:
  explicit HostWindowProc(RecordingHost* host) : Host(host) {}
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return Host->Handle(hwnd, message, wParam, lParam);
  }

 private:
  RecordingHost* Host;
};

// The host whose window is being made; the class procedure is bound to it.
RecordingHost* HostBeingMade = nullptr;

}  // namespace

RecordingHost::RecordingHost() {
  if (!platform::IsWindowClassRegistered(kWindowClass)) {
    platform::WindowClassInfo info;
    info.Name = kWindowClass;
    // Captures nothing, because the class outlives the host that registered it and later hosts use
    // it too.
    info.MakeProc = [](HWND) { return std::make_unique<HostWindowProc>(HostBeingMade); };
    platform::RegisterWindowClass(info);
  }
  // Must be set before the call, which makes the procedure object.
  HostBeingMade = this;
  Window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HostBeingMade = nullptr;
}

RecordingHost::~RecordingHost() {
  DestroyWindow(Window);
}

LRESULT RecordingHost::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      HandleUsbDeviceChange(wParam, lParam);
      return TRUE;
    case kDeviceIdentifiedMessage:
      ++Identified;
      return 0;
    case kParamImageReadMessage:
      // Stored as a copy, so a later read does not change what was recorded.
      ImagesRead.push_back(ParamImage);
      InsideImageRead = false;
      return 0;
    case kSystemBlockReadMessage:
      BlocksRead.push_back(SystemBlock);
      return 0;
    case kChannelNameMessage:
      ChannelNames.push_back(static_cast<int>(wParam));
      return 0;
    case kUpgradeModeMessage:
      ++UpgradeRequested;
      return 0;
    case kUpgradeDeviceMessage:
      ++UpgradeDeviceOpenings;
      return 0;
    case WM_CLOSE:
      // Only counted: the default handling would destroy the window.
      ++CloseRequests;
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace link_e2e
