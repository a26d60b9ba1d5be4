// The four program-wide frame rings of the device link.
#pragma once

#include "link/frame_ring.h"
#include "protocol/frames.h"

// Byte 0 the payload length n, bytes 1..n the payload of a received TCP frame.
constexpr int kTcpInSlotSize = kTcpInMaxPayload + 1;

extern FrameRing<kUsbReportSize> UsbOutRing;    // outgoing reports; UsbSendThread drains it
extern FrameRing<kUsbReportSize> UsbInRing;     // received reports; UsbDispatchThread drains it
extern FrameRing<kTcpOutFrameSize> TcpOutRing;  // outgoing frames, slot length = byte count
extern FrameRing<kTcpInSlotSize> TcpInRing;     // received payloads; TcpDispatchThread drains it

// Feeds one received byte to the parser (made with kTcpInSync and kTcpInMaxPayload); a completed
// frame goes into TcpInRing. Returns false only when a good frame was dropped: 49 frames already
// wait, or it is longer than a slot holds.
bool ParseTcpByte(TcpFrameParser& parser, BYTE byte);
