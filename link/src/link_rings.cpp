/*
 * Defines the four rings and fills TcpInRing from the parsed byte stream.
 */
#include "link/link_rings.h"

#include <algorithm>

FrameRing<kUsbReportSize> UsbOutRing;
FrameRing<kUsbReportSize> UsbInRing;
FrameRing<kTcpOutFrameSize> TcpOutRing;
FrameRing<kTcpInSlotSize> TcpInRing;

bool ParseTcpByte(TcpFrameParser& parser, BYTE byte) {
  // An unfinished frame also returns true; false means a finished frame was lost.
  if (!parser.Feed(byte)) return true;
  const auto payload = parser.Payload();
  if (payload.size() > static_cast<std::size_t>(kTcpInMaxPayload)) return false;
  auto& slot = TcpInRing.WriteSlot();
  // A payload of 3 bytes is stored as 3 and the bytes, Length 4.
  slot.Bytes[0] = static_cast<BYTE>(payload.size());
  std::copy(payload.begin(), payload.end(), slot.Bytes.begin() + 1);
  slot.Length = static_cast<int>(payload.size()) + 1;
  return TcpInRing.Publish();
}
