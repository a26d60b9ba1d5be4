#include "simulator.h"

#include <algorithm>
#include <cstdio>

#include "link/frames.h"
#include "state_file.h"

namespace dspsim {

std::string_view LinkName(Link link) {
  return link == Link::kUsb ? "usb" : "tcp";
}

Simulator::Simulator(DeviceState state) : device_(std::move(state)) {}

Delivery Simulator::Receive(const InboundFrame& frame, Link link) {
  std::lock_guard lock(mutex_);
  if (!frame.ok()) {
    CountProtocolError(link, frame.raw, frame.error);
    return {};
  }
  ++counters_.frames_in;
  log_.Frame(LinkName(link), "in", frame.raw);
  std::vector<std::string> ignoring;
  if (faults_.Ignores(frame.payload, ignoring)) {
    for (const std::string& rule : ignoring) {
      ++counters_.faults_applied;
      log_.Note(LinkName(link), "fault " + rule);
    }
    return {};
  }

  const DeviceState before = device_.state();
  const uint64_t ignored_before = device_.ignored_in_upgrade();
  Answer answer = device_.Handle(frame.payload, link);
  counters_.ignored_in_upgrade = device_.ignored_in_upgrade();
  if (counters_.ignored_in_upgrade != ignored_before) log_.Note(LinkName(link), "ignored in upgrade mode");
  if (!answer.error.empty()) CountProtocolError(link, frame.raw, answer.error);
  if (!(device_.state() == before)) Persist();

  Delivery delivery;
  for (Payload& reply : answer.replies) {
    FaultDecision decision = faults_.Apply(reply);
    for (const std::string& rule : decision.applied) {
      ++counters_.faults_applied;
      log_.Note(LinkName(link), "fault " + rule);
    }
    if (decision.close) {
      delivery.after = AfterDelivery::kDisconnect;
      return delivery;
    }
    if (!decision.send) continue;
    if (decision.truncate && reply.size() > 1) reply.pop_back();
    // A report holds no more than the longest payload either link carries.
    reply.resize(std::min<size_t>(reply.size() + decision.pad_bytes, kUsbMaxPayload), 0);
    Outgoing out;
    out.bytes =
        link == Link::kUsb ? EncodeUsbReport(reply, decision.spoil) : EncodeTcpFrame(reply, decision.spoil);
    out.delay_ms = decision.delay_ms;
    delivery.frames.push_back(std::move(out));
  }
  if (answer.event == DeviceEvent::kRestart) {
    delivery.after = AfterDelivery::kRestart;
    log_.Note(LinkName(link), device_.upgrade_mode() ? "restart in upgrade mode" : "restart");
  }
  return delivery;
}

void Simulator::NoteSent(Link link, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  ++counters_.frames_out;
  log_.Frame(LinkName(link), "out", bytes);
}

void Simulator::Note(std::string_view where, std::string_view text) {
  log_.Note(where, text);
}

void Simulator::AddFault(const FaultRule& rule) {
  std::lock_guard lock(mutex_);
  faults_.Add(rule);
  log_.Note("sim", "fault armed: " + DescribeFaultRule(rule));
}

void Simulator::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.Clear();
  log_.Note("sim", "faults cleared");
}

bool Simulator::SetStateFile(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!SaveStateFile(path, device_.state(), error)) return false;
  state_file_ = path;
  return true;
}

DeviceState Simulator::state() const {
  std::lock_guard lock(mutex_);
  return device_.state();
}

FirmwareStatus Simulator::firmware() const {
  std::lock_guard lock(mutex_);
  return device_.firmware();
}

Counters Simulator::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

bool Simulator::upgrade_mode() const {
  std::lock_guard lock(mutex_);
  return device_.upgrade_mode();
}

std::string Simulator::DumpJson() const {
  std::lock_guard lock(mutex_);
  return StateToJson(device_.state(), device_.firmware(), counters_);
}

void Simulator::CountProtocolError(Link link, std::span<const uint8_t> raw, const std::string& reason) {
  ++counters_.protocol_errors;
  log_.Frame(LinkName(link), "error", raw, reason);
}

void Simulator::Persist() {
  if (!state_file_) return;
  std::string error;
  if (!SaveStateFile(*state_file_, device_.state(), error))
    std::fprintf(stderr, "dspsim: state not saved: %s\n", error.c_str());
}

}  // namespace dspsim
