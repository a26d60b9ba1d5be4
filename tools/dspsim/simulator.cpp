#include "dspsim/simulator.h"

#include <algorithm>
#include <cstdio>

#include "dspsim/state_file.h"
#include "protocol/frames.h"

namespace dspsim {

std::string_view LinkName(Link link) {
  return link == Link::kUsb ? "usb" : "tcp";
}

Simulator::Simulator(DeviceState state) : EmulatedDevice(std::move(state)) {}

Delivery Simulator::Receive(const InboundFrame& frame, Link link) {
  std::lock_guard lock(Mutex);
  if (!frame.Ok()) {
    CountProtocolError(link, frame.Raw, frame.Error);
    return {};
  }
  ++Tally.FramesIn;
  TrafficLog.Frame(LinkName(link), "in", frame.Raw);
  std::vector<std::string> ignoring;
  if (Faults.Ignores(frame.Payload, ignoring)) {
    for (const std::string& rule : ignoring) {
      ++Tally.FaultsApplied;
      TrafficLog.Note(LinkName(link), "fault " + rule);
    }
    return {};
  }

  const DeviceState before = EmulatedDevice.State();
  const uint64_t ignoredBefore = EmulatedDevice.IgnoredInUpgrade();
  Answer answer = EmulatedDevice.Handle(frame.Payload, link);
  Tally.IgnoredInUpgrade = EmulatedDevice.IgnoredInUpgrade();
  if (Tally.IgnoredInUpgrade != ignoredBefore) TrafficLog.Note(LinkName(link), "ignored in upgrade mode");
  if (!answer.Error.empty()) CountProtocolError(link, frame.Raw, answer.Error);
  if (!(EmulatedDevice.State() == before)) Persist();

  Delivery delivery;
  for (Payload& reply : answer.Replies) {
    FaultDecision decision = Faults.Apply(reply);
    for (const std::string& rule : decision.Applied) {
      ++Tally.FaultsApplied;
      TrafficLog.Note(LinkName(link), "fault " + rule);
    }
    if (decision.Close) {
      delivery.After = AfterDelivery::kDisconnect;
      return delivery;
    }
    if (!decision.Send) continue;
    if (decision.Truncate && reply.size() > 1) reply.pop_back();
    // A report holds no more than the longest payload either link carries.
    reply.resize(std::min<size_t>(reply.size() + decision.PadBytes, kUsbMaxPayload), 0);
    Outgoing out;
    out.Bytes =
        link == Link::kUsb ? EncodeUsbReport(reply, decision.Spoil) : EncodeTcpFrame(reply, decision.Spoil);
    out.DelayMs = decision.DelayMs;
    delivery.Frames.push_back(std::move(out));
  }
  if (answer.Event == DeviceEvent::kRestart) {
    delivery.After = AfterDelivery::kRestart;
    TrafficLog.Note(LinkName(link), EmulatedDevice.UpgradeMode() ? "restart in upgrade mode" : "restart");
  }
  return delivery;
}

void Simulator::NoteSent(Link link, std::span<const uint8_t> bytes) {
  std::lock_guard lock(Mutex);
  ++Tally.FramesOut;
  TrafficLog.Frame(LinkName(link), "out", bytes);
}

void Simulator::Note(std::string_view where, std::string_view text) {
  TrafficLog.Note(where, text);
}

void Simulator::AddFault(const FaultRule& rule) {
  std::lock_guard lock(Mutex);
  Faults.Add(rule);
  TrafficLog.Note("sim", "fault armed: " + DescribeFaultRule(rule));
}

void Simulator::ClearFaults() {
  std::lock_guard lock(Mutex);
  Faults.Clear();
  TrafficLog.Note("sim", "faults cleared");
}

bool Simulator::SetStateFile(const std::string& path, std::string& error) {
  std::lock_guard lock(Mutex);
  if (!SaveStateFile(path, EmulatedDevice.State(), error)) return false;
  StateFile = path;
  return true;
}

DeviceState Simulator::State() const {
  std::lock_guard lock(Mutex);
  return EmulatedDevice.State();
}

FirmwareStatus Simulator::Firmware() const {
  std::lock_guard lock(Mutex);
  return EmulatedDevice.Firmware();
}

FrameCounters Simulator::Counters() const {
  std::lock_guard lock(Mutex);
  return Tally;
}

bool Simulator::UpgradeMode() const {
  std::lock_guard lock(Mutex);
  return EmulatedDevice.UpgradeMode();
}

std::string Simulator::DumpJson() const {
  std::lock_guard lock(Mutex);
  return StateToJson(EmulatedDevice.State(), EmulatedDevice.Firmware(), Tally);
}

void Simulator::CountProtocolError(Link link, std::span<const uint8_t> raw, const std::string& reason) {
  ++Tally.ProtocolErrors;
  TrafficLog.Frame(LinkName(link), "error", raw, reason);
}

void Simulator::Persist() {
  if (!StateFile) return;
  std::string error;
  if (!SaveStateFile(*StateFile, EmulatedDevice.State(), error))
    std::fprintf(stderr, "dspsim: state not saved: %s\n", error.c_str());
}

}  // namespace dspsim
