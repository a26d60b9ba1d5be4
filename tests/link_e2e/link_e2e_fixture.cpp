/*
 * Creates a window that is never shown and records what the link reports to its main window. The
 * first host registers the window class, and the class gives each window a HostWindowProc that
 * passes its messages to the host's Handle().
 */
#include "link_e2e_fixture.h"

#include "platform/window_class.h"

#include <memory>

namespace link_e2e {
namespace {

constexpr const wchar_t* kWindowClass = L"LinkE2eMainWindow";

class HostWindowProc : public platform::ClassProc {
 public:
  explicit HostWindowProc(RecordingHost* host) : host_(host) {}
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    return host_->Handle(hwnd, message, wParam, lParam);
  }

 private:
  RecordingHost* host_;
};

// The host whose window is being made; the class procedure is bound to it.
RecordingHost* HostBeingMade = nullptr;

}  // namespace

RecordingHost::RecordingHost() {
  if (!platform::IsWindowClassRegistered(kWindowClass)) {
    platform::WindowClassInfo info;
    info.name = kWindowClass;
    info.makeProc = [](HWND) { return std::make_unique<HostWindowProc>(HostBeingMade); };
    platform::RegisterWindowClass(info);
  }
  // Set before the call because the window receives its first messages while it is being created,
  // and makeProc is given only a window handle.
  HostBeingMade = this;
  window_ = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HostBeingMade = nullptr;
}

RecordingHost::~RecordingHost() {
  DestroyWindow(window_);
}

LRESULT RecordingHost::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      HandleUsbDeviceChange(wParam, lParam);
      return TRUE;
    case kDeviceIdentifiedMessage:
      ++identified;
      return 0;
    case kParamImageReadMessage:
      // Copied while the message is handled, since a later read overwrites the shared image.
      imagesRead.push_back(ParamImage);
      insideImageRead = false;
      return 0;
    case kSystemBlockReadMessage:
      blocksRead.push_back(SystemBlock);
      return 0;
    case kChannelNameMessage:
      channelNames.push_back(static_cast<int>(wParam));
      return 0;
    case kUpgradeModeMessage:
      ++upgradeRequested;
      return 0;
    case kUpgradeDeviceMessage:
      ++upgradeDeviceOpened;
      return 0;
    case WM_CLOSE:
      // The default handling would destroy the window; returning here keeps it recording after a
      // close request.
      ++closeRequests;
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace link_e2e
