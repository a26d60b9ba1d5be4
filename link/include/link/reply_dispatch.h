// The handling of everything the device sends, the same for both links: device information and
// identification, the parameter image and system block packets, preset and channel names, the
// save confirmation and the firmware transfer. What needs the main window is asked of a
// ReplyEvents object, so this code knows no window.
//
// A read's packets are counted: the image (system block) is announced for decoding only when
// every one of its packets arrived holding its data, so a read with a lost or short packet never
// reaches the model; the read watchdog asks again. A packet longer than its data (a padded
// report) is taken. A read is complete when its image and then its system block were
// announced, and it is decoded once: its image is announced once, and packets that arrive after
// it is complete are dropped until the next read starts.
#pragma once

#include "platform/wintypes.h"

#include <atomic>
#include <span>

class ReplyEvents {
 public:
  virtual ~ReplyEvents() = default;
  // The first device information of a connection was stored and ModelCode decoded. The
  // dispatcher waits until it returns.
  virtual void DeviceIdentified() = 0;
  // The last image packet of a complete read arrived; the dispatcher waits for the decode.
  virtual void ParamImageRead() = 0;
  // The last system-block packet arrived and completes the read; the dispatcher waits.
  virtual void SystemBlockRead() = 0;
  // ChannelNames of the output was replaced (posted).
  virtual void ChannelNameChanged(int output) = 0;
  // The device asks for a firmware upgrade over TCP (posted).
  virtual void UpgradeModeRequested() = 0;
  // The device has saved its parameters: the confirmation box, on the dispatcher's thread.
  virtual void SaveConfirmed() = 0;
  // The firmware transfer is over and its buffers are freed.
  virtual void FirmwareTransferEnded() = 0;
};

// 1 once a device-information reply arrived in this connection.
extern std::atomic<BYTE> DeviceIdentified;
// 1 once the media version text arrived in this connection.
extern std::atomic<BYTE> MediaVersionReceived;
// Read-watchdog ticks since the last packet of the image or the system block; every such packet
// clears it, and so does the start of a connection's read.
extern std::atomic<int> ReadRetryTicks;

enum class ReplyLink { kUsb, kTcp };

// Forgets the packets counted so far: a new read starts. Called whenever a read is requested;
// the first request of a read notes what the shadows hold.
void BeginImageRead();
// True from a read request until the read is complete. While it is true the
// images belong to the read and the upload leaves them alone.
bool IsImageReadInProgress();
// Gives the running read up: its packets that still arrive are dropped, and the upload runs.
// What it had not completed of the images and their shadows is put back as it was before the
// read was asked for, so nothing of a partial read counts as a change waiting to be sent. UI
// thread.
void AbandonImageRead();
// Whether the images the last complete read brought are what their shadows held before that
// read was first asked for: the device held what the program last knew it to hold. UI thread,
// once a read is complete.
bool ReadFoundTheShadowsBeforeIt();
// No read in progress, no packets counted, nothing identified: the state at program load.
void ForgetImageRead();

// Handles one payload (byte 0 the command). Payloads too short for their command, unknown
// commands, and indices out of range are ignored.
void DispatchReply(std::span<const BYTE> payload, ReplyLink link, ReplyEvents& events);

// Takes the oldest frame of UsbInRing (skipping a report whose length or sum is wrong) or of
// TcpInRing and dispatches it. False when the ring was empty.
bool DispatchNextUsbReport(ReplyEvents& events);
bool DispatchNextTcpFrame(ReplyEvents& events);

// ModelCode from the third character of DeviceIdText: '6' 0, '8' 1, 'A' 3, 'G' 4, others 2.
void DecodeModelCode();
