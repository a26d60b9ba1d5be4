// What the device link's worker threads need of the program around them: where the device is,
// the UI language of the threads, and the main window's side of every event. The link knows
// no window; the main window implements LinkHost with its messages:
//   DeviceIdentified, ParamImageRead, SystemBlockRead: SendMessage (the worker waits);
//   ChannelNameChanged, UpgradeModeRequested, UpgradeDeviceOpened: PostMessage;
//   CloseRequested: PostMessage of WM_CLOSE;
//   SaveConfirmed: the confirmation box, shown on the calling (link) thread;
//   WaitForThreadEnd: a wait that keeps answering the messages workers send to the window.
#pragma once

#include "link/reply_dispatch.h"
#include "platform/sync.h"
#include "protocol/device_settings.h"

#include <cstdint>
#include <string>

struct LinkSettings {
  // The one address the TCP side connects to: the build's, or the command line's for the run.
  std::string TcpAddress = DEVICE_TCP_ADDRESS;
  std::uint16_t TcpPort = DEVICE_TCP_PORT;
  std::uint16_t VendorId = HID_VENDOR_ID;
  std::uint16_t ProductId = HID_PRODUCT_ID;
  std::uint16_t UpgradeProductId = HID_UPGRADE_PRODUCT_ID;
  // Every link thread takes this UI language before it does anything (0: left as it is);
  // on a legacy system through its thread locale.
  LANGID UiLanguage = 0;
  bool LegacyWindows = false;
};

class LinkHost : public ReplyEvents {
 public:
  // A device of the vendor was opened with the upgrade product id (posted, once per opening).
  virtual void UpgradeDeviceOpened() = 0;
  // A device of the vendor with an unknown product id was shown; the program closes (posted).
  virtual void CloseRequested() = 0;
  // The window that hears of device removals (RegisterDeviceNotificationW); null: none.
  virtual void* NotificationRecipient() = 0;
  // Returns when the worker thread has ended. Called on the thread that stops the link while
  // workers may still be inside a message they send to it, so the wait must keep handling
  // such messages. The default waits plainly.
  virtual void WaitForThreadEnd(HANDLE thread) { WaitForSingleObject(thread, INFINITE); }
};
