#include "link/usb_link.h"

#include "link/link_rings.h"
#include "link/link_state.h"
#include "link/queue_command.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"
#include "link_run.h"
#include "platform/devicenotify.h"
#include "platform/fileio.h"
#include "platform/hid.h"
#include "platform/setupapi.h"
#include "worker_threads.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

std::atomic<BYTE> UsbWritePending{0};

const wchar_t* const kUnknownProductText = L"USBD_PID_FS";
const wchar_t* const kSearchOutOfMemoryText = L"Too small memory!";

namespace {

LinkRun Run;

constexpr DWORD kSearchStepMs = 10;
constexpr DWORD kIdleWhileLinkedMs = 100;
constexpr DWORD kRoundMs = 5;
constexpr DWORD kRingFullMs = 1;
constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Guards the device handles, the path and the generation; taken only for short calls.
std::mutex DeviceLock;
HANDLE HidReadHandle = INVALID_HANDLE_VALUE;
HANDLE HidWriteHandle = INVALID_HANDLE_VALUE;
std::wstring DevicePath;
// Moves on whenever the handles are opened or closed, so a read that was started on a
// closed handle is known as such when it ends.
std::atomic<unsigned> HandleGeneration{0};

HANDLE ReadEvent = nullptr;
HANDLE WriteEvent = nullptr;
OVERLAPPED UsbReadOverlapped{};
OVERLAPPED UsbWriteOverlapped{};
// The report of the write in progress: it stays intact until the write completes, whatever
// happens to its ring slot meanwhile.
std::array<BYTE, kUsbReportSize> WriteReport{};
// Set after each write that went pending, so UsbWriteDoneThread waits for that completion.
platform::Event WriteStarted{false, false};
HDEVNOTIFY Notification = nullptr;
// The unknown-product box is shown once: the program is closing after it.
bool UnknownProductShown = false;

void CloseHandlesLocked() {
  if (HidReadHandle != INVALID_HANDLE_VALUE) CloseHandle(HidReadHandle);
  if (HidWriteHandle != INVALID_HANDLE_VALUE) CloseHandle(HidWriteHandle);
  HidReadHandle = INVALID_HANDLE_VALUE;
  HidWriteHandle = INVALID_HANDLE_VALUE;
  DevicePath.clear();
  ++HandleGeneration;
  UsbConnected = 0;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The device path of one interface of the set; nullopt when it cannot be read.
std::optional<std::wstring> InterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data, bool& outOfMemory) {
  DWORD required = 0;
  SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &required, nullptr);
  if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return std::nullopt;
  std::unique_ptr<std::byte[]> buffer(new (std::nothrow) std::byte[required]);
  if (!buffer) {
    outOfMemory = true;
    return std::nullopt;
  }
  auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(buffer.get());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, required, nullptr, nullptr)) return std::nullopt;
  const WCHAR* path = detail->DevicePath;
  const std::size_t capacity =
      (required - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath)) / sizeof(WCHAR);
  return std::wstring(path, wcsnlen(path, capacity));
}

// Takes the device: both overlapped handles, then UsbConnected. A device in normal mode
// starts with empty USB rings; one in upgrade mode keeps what they hold.
void OpenDevice(const std::wstring& path, bool normalMode) {
  if (normalMode) {
    UsbOutRing.DiscardAll();
    UsbInRing.DiscardAll();
  }
  {
    std::lock_guard lock(DeviceLock);
    constexpr DWORD kFlags = FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL;
    DevicePath = path;
    HidReadHandle =
        CreateFileW(path.c_str(), GENERIC_READ, kShareBoth, nullptr, OPEN_EXISTING, kFlags, nullptr);
    HidWriteHandle =
        CreateFileW(path.c_str(), GENERIC_WRITE, kShareBoth, nullptr, OPEN_EXISTING, kFlags, nullptr);
    ++HandleGeneration;
    UsbWritePending = 0;
    UsbConnected = 1;
  }
  if (normalMode) ++LinkConnections;
  SetEvent(ReadEvent);
  // Reports kept for a device in upgrade mode go out now, not with the next one queued.
  UsbOutRing.WakeConsumer();
}

enum class Taken { kNone, kNormal, kUpgrade };

// Looks at one interface: opens it when it is the device, shows the unknown-product box when
// it is another device of the vendor.
Taken ExamineInterface(const std::wstring& path, LinkHost& host) {
  HANDLE query = CreateFileW(path.c_str(), 0, kShareBoth, nullptr, OPEN_EXISTING, 0, nullptr);
  if (query == INVALID_HANDLE_VALUE) return Taken::kNone;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof(attributes);
  const bool known = HidD_GetAttributes(query, &attributes) != 0;
  CloseHandle(query);
  if (!known || attributes.VendorID != Run.Settings.VendorId) return Taken::kNone;
  if (attributes.ProductID == Run.Settings.ProductId ||
      attributes.ProductID == Run.Settings.UpgradeProductId) {
    const bool normal = attributes.ProductID == Run.Settings.ProductId;
    OpenDevice(path, normal);
    return normal ? Taken::kNormal : Taken::kUpgrade;
  }
  if (!UnknownProductShown) {
    UnknownProductShown = true;
    ShowLinkAlert(kUnknownProductText);
    host.CloseRequested();
  }
  return Taken::kNone;
}

// One pass over the present HID interfaces, a short sleep before each, until the device is
// taken or the list ends.
void SearchPass(LinkHost& host) {
  GUID hidGuid{};
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO set = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) {
    Run.Stop.Sleep(kSearchStepMs);
    return;
  }
  Taken taken = Taken::kNone;
  for (DWORD index = 0; taken == Taken::kNone; ++index) {
    if (Run.Stop.Sleep(kSearchStepMs)) break;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof(data);
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &data)) break;
    bool outOfMemory = false;
    const auto path = InterfacePath(set, data, outOfMemory);
    if (outOfMemory) {
      ShowLinkAlert(kSearchOutOfMemoryText);
      break;
    }
    if (path) taken = ExamineInterface(*path, host);
  }
  SetupDiDestroyDeviceInfoList(set);
  if (taken == Taken::kUpgrade) host.UpgradeDeviceOpened();
}

// One report read into UsbInRing. False when there is no read handle to read on.
bool ReadOneReport() {
  const unsigned generation = HandleGeneration.load();
  // The next report is read only into a free slot: the device waits meanwhile instead of a
  // report being lost to a full ring.
  while (RingFull(UsbInRing)) {
    if (Run.Stop.Sleep(kRingFullMs) || HandleGeneration.load() != generation) return true;
  }
  auto& slot = UsbInRing.WriteSlot();
  HANDLE handle;
  {
    std::lock_guard lock(DeviceLock);
    if (Run.Stop.Requested()) return true;
    if (HidReadHandle == INVALID_HANDLE_VALUE || HandleGeneration.load() != generation) return false;
    handle = HidReadHandle;
    DWORD count = 0;
    if (ReadFile(handle, slot.Bytes.data(), kUsbReportSize, &count, &UsbReadOverlapped)) {
      if (count > 0) {
        slot.Length = static_cast<int>(count);
        UsbInRing.Publish();
      }
      return true;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
      handle = INVALID_HANDLE_VALUE;
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // A read that cannot start (the device is going away) is tried again a little later.
    Run.Stop.Sleep(kRoundMs);
    return true;
  }
  WaitForSingleObject(ReadEvent, INFINITE);
  // The removal and the stop cancel the read, so this wait ends with them.
  DWORD count = 0;
  const bool read = GetOverlappedResult(handle, &UsbReadOverlapped, &count, TRUE) != 0;
  if (read && count > 0 && HandleGeneration.load() == generation && !Run.Stop.Requested()) {
    slot.Length = static_cast<int>(count);
    UsbInRing.Publish();
  }
  return true;
}

}  // namespace

void StartUsbLink(LinkHost& host, const LinkSettings& settings) {
  Run.Begin(host, settings);
  UnknownProductShown = false;
  UsbWritePending = 0;
  WriteStarted.Reset();
  WriteEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ReadEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  UsbWriteOverlapped = OVERLAPPED{};
  UsbWriteOverlapped.hEvent = WriteEvent;
  UsbReadOverlapped = OVERLAPPED{};
  UsbReadOverlapped.hEvent = ReadEvent;
  Run.Threads.Start(UsbWriteDoneThread, host, THREAD_PRIORITY_NORMAL);
  Run.Threads.Start(UsbReadThread, host, THREAD_PRIORITY_NORMAL);

  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  HidD_GetHidGuid(&filter.dbcc_classguid);
  if (void* recipient = host.NotificationRecipient())
    Notification = RegisterDeviceNotificationW(recipient, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

  Run.Threads.Start(UsbSendThread, host, THREAD_PRIORITY_NORMAL);
  Run.Threads.Start(UsbDispatchThread, host, THREAD_PRIORITY_ABOVE_NORMAL);
  Run.Threads.Start(UsbEnumThread, host, THREAD_PRIORITY_ABOVE_NORMAL);
}

void StopUsbLink() {
  if (Run.Host == nullptr) return;
  {
    std::lock_guard lock(DeviceLock);
    Run.Stop.Request();
    if (HidReadHandle != INVALID_HANDLE_VALUE) CancelIoEx(HidReadHandle, nullptr);
    if (HidWriteHandle != INVALID_HANDLE_VALUE) CancelIoEx(HidWriteHandle, nullptr);
  }
  UsbOutRing.WakeConsumer();
  UsbInRing.WakeConsumer();
  SetEvent(ReadEvent);
  SetEvent(WriteEvent);
  WriteStarted.Set();
  Run.JoinWorkers();
  CloseHidHandles();
  if (Notification != nullptr) UnregisterDeviceNotification(Notification);
  Notification = nullptr;
  CloseHandle(WriteEvent);
  CloseHandle(ReadEvent);
  WriteEvent = nullptr;
  ReadEvent = nullptr;
  UsbWritePending = 0;
  Run.Host = nullptr;
}

std::wstring HidPathName() {
  std::lock_guard lock(DeviceLock);
  return DevicePath;
}

bool HasHidHandles() {
  std::lock_guard lock(DeviceLock);
  return HidReadHandle != INVALID_HANDLE_VALUE || HidWriteHandle != INVALID_HANDLE_VALUE;
}

void CloseHidHandles() {
  std::lock_guard lock(DeviceLock);
  CloseHandlesLocked();
}

bool UsbWriteReport(std::span<const BYTE, kUsbReportSize> report) {
  if (UsbConnected.load() != 1 || UsbWritePending.load() == 1) return false;
  std::lock_guard lock(DeviceLock);
  if (Run.Stop.Requested() || HidWriteHandle == INVALID_HANDLE_VALUE) return false;
  std::copy(report.begin(), report.end(), WriteReport.begin());
  UsbWritePending = 1;
  DWORD written = 0;
  if (WriteFile(HidWriteHandle, WriteReport.data(), kUsbReportSize, &written, &UsbWriteOverlapped)) {
    UsbWritePending = 0;
    return true;
  }
  if (GetLastError() != ERROR_IO_PENDING) {
    UsbWritePending = 0;
    return false;
  }
  WriteStarted.Set();
  return true;
}

bool HandleUsbDeviceChange(WPARAM eventType, LPARAM eventData) {
  if (eventType != DBT_DEVICEREMOVECOMPLETE || eventData == 0) return false;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(eventData);
  constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE || header->dbch_size < kNameOffset) return false;
  const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(eventData);
  const WCHAR* name = broadcast->dbcc_name;
  const std::wstring_view removed(name, wcsnlen(name, (header->dbch_size - kNameOffset) / sizeof(WCHAR)));
  {
    std::lock_guard lock(DeviceLock);
    if (UsbConnected.load() != 1 || !SamePath(removed, DevicePath)) return false;
    UsbConnected = 0;
    ProgressPermille = 1000;
    CloseHandlesLocked();
  }
  DeviceIdentified = 0;
  MediaVersionReceived = 0;
  return true;
}

UINT UsbWriteDoneThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  while (!Run.Stop.Requested()) {
    WriteStarted.Wait(INFINITE);
    if (Run.Stop.Requested()) break;
    // The write event was reset when this write started and is set when it completes,
    // with an error too (a removal or the stop cancels it).
    WaitForSingleObject(WriteEvent, INFINITE);
    // A completion seen late (after a removal, when a newer write may already run on the
    // same OVERLAPPED) clears the flag only when no write is in flight any more.
    std::lock_guard lock(DeviceLock);
    DWORD written = 0;
    if (GetOverlappedResult(HidWriteHandle, &UsbWriteOverlapped, &written, FALSE) ||
        GetLastError() != ERROR_IO_INCOMPLETE)
      UsbWritePending = 0;
  }
  return 0;
}

UINT UsbReadThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  while (!Run.Stop.Requested()) {
    ResetEvent(ReadEvent);
    if (Run.Stop.Requested()) break;
    // Without a device (or without its read handle) the thread waits until a device is
    // opened or the link stops.
    if (UsbConnected.load() != 1 || !ReadOneReport()) WaitForSingleObject(ReadEvent, INFINITE);
  }
  return 0;
}

UINT UsbSendThread(LPVOID) {
  TakeLinkLanguage(Run.Settings);
  while (!Run.Stop.Requested()) {
    bool busy = UsbWritePending.load() != 0;
    if (!busy) {
      if (const auto* slot = UsbOutRing.ReadSlot(); slot != nullptr && UsbWriteReport(slot->Bytes)) {
        UsbOutRing.Release();
        busy = true;
      }
    }
    PauseAfterRound(busy, UsbOutRing, Run.Stop, kRoundMs);
  }
  return 0;
}

UINT UsbDispatchThread(LPVOID host) {
  TakeLinkLanguage(Run.Settings);
  DispatcherEvents events(*static_cast<LinkHost*>(host), Run.Box, Run.Settings);
  while (!Run.Stop.Requested()) {
    // Every waiting report each round: a device that sends its whole image back to back is
    // drained as fast as the reader fills the ring.
    bool dispatched = false;
    while (!Run.Stop.Requested() && DispatchNextUsbReport(events)) {
      dispatched = true;
    }
    PauseAfterRound(dispatched, UsbInRing, Run.Stop, kRoundMs);
  }
  return 0;
}

UINT UsbEnumThread(LPVOID host) {
  TakeLinkLanguage(Run.Settings);
  // Between two passes that found no device, a pause that grows: no device present costs a
  // look every 100 ms, not every 10.
  IdlePause pause(kSearchStepMs);
  while (!Run.Stop.Requested()) {
    if (UsbConnected.load() == 0 && LinkClient.GetTcpState() == TcpClient::kNone) {
      SearchPass(*static_cast<LinkHost*>(host));
      if (UsbConnected.load() == 0) pause.After(false, Run.Stop);
    } else {
      pause = IdlePause(kSearchStepMs);
      Run.Stop.Sleep(kIdleWhileLinkedMs);
    }
  }
  return 0;
}
