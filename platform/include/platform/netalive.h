// Whether the machine has a network to talk on.
#pragma once

#include "platform/wintypes.h"

constexpr DWORD NETWORK_ALIVE_LAN = 0x1;
constexpr DWORD NETWORK_ALIVE_WAN = 0x2;

// TRUE (with NETWORK_ALIVE_LAN in *flags) while an interface other than loopback is up and
// running with an address, or while a socket of the layer is connected to a loopback
// address and the loopback interface is up. FALSE with the last error 0 otherwise.
BOOL IsNetworkAlive(LPDWORD flags);
