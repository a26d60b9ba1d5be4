// The USB side of the device link: five worker threads find the HID device by polling the
// present HID interfaces (only while no TCP connection is up), read its 65-byte reports into
// UsbInRing, write the reports of UsbOutRing with overlapped I/O, track the completion of each
// write, and dispatch the received reports. The main window's removal handler closes the
// device through HandleUsbDeviceChange.
//
// The device handles change only under a short lock, which the reader and the writer hold
// while they start an operation on them; so the removal never closes a handle under a call.
#pragma once

#include "link/link_host.h"
#include "platform/wintypes.h"
#include "protocol/frames.h"

#include <atomic>
#include <span>
#include <string>

// 1 while an overlapped report write is outstanding.
extern std::atomic<BYTE> UsbWritePending;

// Starts the link with the host as the main window: the write and read events, then
// UsbWriteDoneThread and UsbReadThread (normal priority), the removal notification for the
// host's recipient, then UsbSendThread (normal), UsbDispatchThread and UsbEnumThread (above
// normal), each created suspended and resumed. Called once, after StartTcpLink.
void StartUsbLink(LinkHost& host, const LinkSettings& settings = {});
// Asks the five threads to stop, cancels the pending read and write and wakes every wait,
// waits for their end through the host, then closes the device, drops the notification and
// closes the events. Also waits for an open save confirmation box of this link.
void StopUsbLink();

// The interface path of the open device; empty while none is open.
std::wstring HidPathName();
// True while a read or write handle of the device is open.
bool HasHidHandles();
// Closes both device handles that are open and sets UsbConnected to 0.
void CloseHidHandles();

// Writes the report (a UsbOutRing slot). True when it was handed to the device (written,
// or pending until UsbWriteDoneThread sees it complete) and may leave the ring; false when it
// must stay queued: no device, no write handle, a write pending, or a write that failed.
bool UsbWriteReport(std::span<const BYTE, kUsbReportSize> report);

// The body of the main window's WM_DEVICECHANGE handler. A DBT_DEVICEREMOVECOMPLETE of a
// device interface whose name is the open device's path (letter case ignored) closes the link:
// UsbConnected 0, progress 1000, handles closed, identification and media version cleared.
// True when it did so; the window then stops its upload timer.
bool HandleUsbDeviceChange(WPARAM eventType, LPARAM eventData);

// The thread functions; the parameter is the LinkHost.
UINT UsbWriteDoneThread(LPVOID host);
UINT UsbReadThread(LPVOID host);
UINT UsbSendThread(LPVOID host);
UINT UsbDispatchThread(LPVOID host);
UINT UsbEnumThread(LPVOID host);

// The texts of the device search.
extern const wchar_t* const kUnknownProductText;
extern const wchar_t* const kSearchOutOfMemoryText;
