// The one way a command payload is sent to the device: framed as a USB report into UsbOutRing
// while UsbConnected is set, else as a TCP frame into TcpOutRing.
#pragma once

#include "platform/wintypes.h"

#include <span>

// Queues the payload (byte 0 the command code). Returns true when the frame was queued; false
// when it was dropped: a normal command during an upgrade, an empty or oversized payload (shown
// through the alert hook after the queueing lock is released), or a ring with 49 waiting frames.
// Safe to call from any thread; all callers are serialised under one lock.
bool QueueCommand(std::span<const BYTE> payload);
bool QueueCommand(int n, const BYTE* payload);

// Shows a fixed text of the link in a plain message box with an OK button. The program sets
// it once at start-up; until then the texts are not shown.
using LinkAlertHook = void (*)(const wchar_t* text);
void SetLinkAlertHook(LinkAlertHook hook);
// Shows the text through the hook; nothing while no hook is set.
void ShowLinkAlert(const wchar_t* text);

// The fixed texts of an oversized payload.
extern const wchar_t* const kUsbPayloadTooLongText;
extern const wchar_t* const kTcpPayloadTooLongText;
