/*
 * Answers from the current interfaces and loopback connections; the last error is cleared either
 * way, so FALSE means no network.
 */
#include "platform/netalive.h"

#include "network_interfaces.h"
#include "socket_table.h"

BOOL IsNetworkAlive(LPDWORD flags) {
  bool alive = platform::net::NetworkAliveFrom(platform::net::ListInterfaces(),
                                               platform::net::AnyConnectedToLoopback());
  SetLastError(ERROR_SUCCESS);
  if (flags != nullptr) *flags = alive ? NETWORK_ALIVE_LAN : 0;
  return alive ? TRUE : FALSE;
}
