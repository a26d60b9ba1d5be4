/*
 * TCP counts as up in every state but kNone, so also in kNetworkDown.
 */
#include "link/link_presence.h"

#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "link/tcp_link.h"

bool LinkUp() {
  return UsbConnected.load() == 1 || LinkClient.GetTcpState() != TcpClient::kNone;
}

bool DeviceReady() {
  return LinkUp() && DeviceIdentified.load() == 1;
}
