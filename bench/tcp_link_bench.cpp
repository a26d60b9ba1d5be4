// How long the two one-byte commands that end a read (0x13, then 0x1A) take to reach the
// simulated device over the link's TCP socket on 127.0.0.1. With small frames sent at once this
// is two rounds of the send thread (about 10 ms, 0x1A some 5 ms after 0x13); a second frame held
// back for the first one's delayed acknowledgement (Nagle) makes it some 45 ms.
#include "dspsim/device_state.h"
#include "dspsim/simulator.h"
#include "dspsim/tcp_server.h"
#include "link/device_commands.h"
#include "link/link_host.h"
#include "link/link_reset.h"
#include "link/tcp_link.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The window's side, unused: nothing is polled, so the device only answers the two commands.
class QuietHost : public LinkHost {
 public:
  void DeviceIdentified() override {}
  void ParamImageRead() override {}
  void SystemBlockRead() override {}
  void ChannelNameChanged(int) override {}
  void UpgradeModeRequested() override {}
  void SaveConfirmed() override {}
  void FirmwareTransferEnded() override {}
  void UpgradeDeviceOpened() override {}
  void CloseRequested() override {}
  void* NotificationRecipient() override { return nullptr; }
};

bool WaitFor(auto condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void AckAndReadCompleteReachTheDevice(benchmark::State& state) {
  ResetLinkToLoadState();
  dspsim::Simulator simulator(dspsim::FactoryState("VD2-DSP12", "V1.00"));
  dspsim::TcpServer server(simulator, {.Port = 0, .FrameGapMs = 0});
  std::string error;
  if (!server.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  QuietHost host;
  LinkSettings settings;
  settings.TcpAddress = "127.0.0.1";
  settings.TcpPort = server.Port();
  StartTcpLink(host, settings);
  if (!WaitFor([] { return LinkClient.GetTcpState() == TcpClient::kConnected; })) {
    state.SkipWithError("no connection");
  } else {
    for (auto _ : state) {
      const auto before = simulator.Counters().FramesIn;
      const auto start = std::chrono::steady_clock::now();
      AckParamImage();
      SendReadComplete();
      if (!WaitFor([&] { return simulator.Counters().FramesIn >= before + 2; })) {
        state.SkipWithError("the commands did not arrive");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  StopTcpLink();
  ResetLinkToLoadState();
}
BENCHMARK(AckAndReadCompleteReachTheDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
