/*
 * Collects the state of the network interfaces from getifaddrs and judges from it whether a
 * network is there. The judgement works on the list alone, without asking the system.
 */
#include "network_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform::net {

std::vector<InterfaceState> ListInterfaces() {
  std::vector<InterfaceState> interfaces;
  ifaddrs* list = nullptr;
  // On failure the list is empty, which NetworkAliveFrom takes as no network.
  if (::getifaddrs(&list) != 0) return interfaces;
  // One entry per interface and address; merged by name.
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr) continue;
    auto found = std::find_if(interfaces.begin(), interfaces.end(),
                              [entry](const InterfaceState& known) { return known.Name == entry->ifa_name; });
    if (found == interfaces.end())
      found = interfaces.insert(interfaces.end(), InterfaceState{entry->ifa_name});
    // The flags belong to the interface, so its further entries may overwrite them. HasAddress is
    // only ever set, or a later entry of another family would undo it.
    found->Up = (entry->ifa_flags & IFF_UP) != 0;
    found->Running = (entry->ifa_flags & IFF_RUNNING) != 0;
    found->Loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    // ifa_addr may be null for an interface without an address.
    if (entry->ifa_addr != nullptr &&
        (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6))
      found->HasAddress = true;
  }
  ::freeifaddrs(list);
  return interfaces;
}

bool NetworkAliveFrom(const std::vector<InterfaceState>& interfaces, bool loopbackInUse) {
  return std::any_of(interfaces.begin(), interfaces.end(), [loopbackInUse](const InterfaceState& state) {
    return state.Up && state.Running && state.HasAddress && (!state.Loopback || loopbackInUse);
  });
}

}  // namespace platform::net
