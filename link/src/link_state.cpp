/*
 * Defines the state that the links' threads and the window share, hence the atomics.
 */
#include "link/link_state.h"

std::atomic<BYTE> UsbConnected{0};
std::atomic<std::uint32_t> LinkConnections{0};
std::atomic<BYTE> UpgradeMode{0};
std::atomic<std::uint64_t> ProgressPermille{0};
std::atomic<BYTE> ReadCompleteSent{0};
std::atomic<BYTE> SaveModeRequest{0};
std::atomic<int> SaveModeSlot{0};
std::atomic<int> RenameChannelIndex{0};
