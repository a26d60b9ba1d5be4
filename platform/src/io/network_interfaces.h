// The machine's network interfaces, as far as the question "is there a network" needs them.
#pragma once

#include <string>
#include <vector>

namespace platform::net {

struct InterfaceState {
  std::string Name;
  bool Up = false;
  bool Running = false;
  bool Loopback = false;
  bool HasAddress = false;  // an IPv4 or IPv6 address
};

std::vector<InterfaceState> ListInterfaces();

// Alive: an interface other than loopback is up, running and has an address; or
// loopbackInUse and the loopback interface is so.
bool NetworkAliveFrom(const std::vector<InterfaceState>& interfaces, bool loopbackInUse);

}  // namespace platform::net
