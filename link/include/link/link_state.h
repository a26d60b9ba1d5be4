// Link state flags shared between the UI thread and the worker threads; each is read and
// written whole.
#pragma once

#include "platform/wintypes.h"

#include <atomic>
#include <cstdint>

// 1 while the HID device is open in normal mode: commands are framed for USB, else for TCP.
extern std::atomic<BYTE> UsbConnected;
// How many times a link came up: the HID device opened in normal mode, a TCP connection made.
// The poll tells a new connection by it, also one that came up within a poll tick of the other
// link going down, which the poll never sees down.
extern std::atomic<std::uint32_t> LinkConnections;
// 1 while a firmware upgrade runs: the normal command set (codes up to 0x1C) is not sent.
extern std::atomic<BYTE> UpgradeMode;
// Progress of the connect-time read or of a firmware upgrade in thousandths.
extern std::atomic<std::uint64_t> ProgressPermille;
// 1 once the connect-time read has been reported complete to the device.
extern std::atomic<BYTE> ReadCompleteSent;
// 1 while a preset store waits to be sent at the end of the next upload tick.
extern std::atomic<BYTE> SaveModeRequest;
// The slot that store goes to.
extern std::atomic<int> SaveModeSlot;
// The output whose name SendChannelName sends.
extern std::atomic<int> RenameChannelIndex;
