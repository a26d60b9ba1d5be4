/*
 * Takes each inbound frame past the armed faults into the emulated device, puts the replies
 * through the faults again and returns what the transport has to send. While a pause fault is
 * armed, Receive only keeps the frames; when ClearFaults ends the pause, Resume carries them out
 * and leaves the replies in ResumedReplies, where the transport fetches them with TakeResumed.
 * Mutex guards the device, the faults, the counters and these queues. CarryOut, Resume,
 * CountProtocolError and Persist do not lock it themselves and rely on their caller holding it.
 */
#include "dspsim/simulator.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dspsim/state_file.h"
#include "protocol/frames.h"

namespace dspsim {

std::string_view LinkName(Link link) {
  return link == Link::kUsb ? "usb" : "tcp";
}

Simulator::Simulator(DeviceState state) : EmulatedDevice(std::move(state)) {}

namespace {

// The index of a link in HeldReplies, ResumedReplies and ConnectionsGone, which are kept apart so
// one link's loss leaves the other's replies alone.
std::size_t SlotOf(Link link) {
  return link == Link::kUsb ? 0 : 1;
}

// Frames and what follows them, appended behind a delivery; nothing follows a restart or a
// disconnect.
void Append(Delivery& to, Delivery from) {
  if (to.After != AfterDelivery::kNothing) return;
  for (Outgoing& out : from.Frames) to.Frames.push_back(std::move(out));
  to.After = from.After;
}

}  // namespace

Delivery Simulator::Receive(const InboundFrame& frame, Link link) {
  std::lock_guard lock(Mutex);
  if (!frame.Ok()) {
    CountProtocolError(link, frame.Raw, frame.Error);
    return {};
  }
  ++Tally.FramesIn;
  TrafficLog.Frame(LinkName(link), "in", frame.Raw);
  if (Faults.Paused()) {
    // The connection count of this moment goes along, so that Resume can tell whether the client
    // that asked is still there.
    KeptFrames.push_back({frame, link, ConnectionsGone[SlotOf(link)]});
    TrafficLog.Note(LinkName(link), "kept while paused");
    return {};
  }
  return CarryOut(frame, link);
}

Delivery Simulator::CarryOut(const InboundFrame& frame, Link link) {
  std::vector<std::string> ignoring;
  // An ignored request never reaches the device, so it changes no setting and gets no reply.
  if (Faults.Ignores(frame.Payload, ignoring)) {
    for (const std::string& rule : ignoring) {
      ++Tally.FaultsApplied;
      TrafficLog.Note(LinkName(link), "fault " + rule);
    }
    return {};
  }

  // A copy to compare with after the request, so that the state file is rewritten only when a
  // setting changed and not for every query.
  const DeviceState before = EmulatedDevice.State();
  const uint64_t ignoredBefore = EmulatedDevice.IgnoredInUpgrade();
  Answer answer = EmulatedDevice.Handle(frame.Payload, link);
  Tally.IgnoredInUpgrade = EmulatedDevice.IgnoredInUpgrade();
  if (Tally.IgnoredInUpgrade != ignoredBefore) TrafficLog.Note(LinkName(link), "ignored in upgrade mode");
  if (!answer.Error.empty()) CountProtocolError(link, frame.Raw, answer.Error);
  if (!(EmulatedDevice.State() == before)) Persist();

  Delivery delivery;
  Delivery& held = HeldReplies[SlotOf(link)];
  for (Payload& reply : answer.Replies) {
    FaultDecision decision = Faults.Apply(reply);
    for (const std::string& rule : decision.Applied) {
      ++Tally.FaultsApplied;
      TrafficLog.Note(LinkName(link), "fault " + rule);
    }
    if (decision.Hold) {
      // A held reply is encoded as it stands: spoiling, truncating, padding and delay are not
      // applied to it.
      held.Frames.push_back({link == Link::kUsb ? EncodeUsbReport(reply) : EncodeTcpFrame(reply), 0});
      continue;
    }
    if (decision.Close) {
      // Replies before this one are still sent, then the link closes; this reply and those after
      // it are lost.
      delivery.After = AfterDelivery::kDisconnect;
      return delivery;
    }
    if (!decision.Send) continue;
    // The last byte is cut only from a payload of two or more, so a frame is never left empty.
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
    TrafficLog.Note(LinkName(link), EmulatedDevice.UpgradeMode() ? "restart in upgrade mode" : "restart");
    // A busy device restarts once it has sent what it holds.
    if (Faults.Paused())
      held.After = AfterDelivery::kRestart;
    else
      delivery.After = AfterDelivery::kRestart;
  }
  return delivery;
}

Delivery Simulator::TakeResumed(Link link) {
  std::lock_guard lock(Mutex);
  // The exchange leaves the slot empty, so each resumed reply is handed out once.
  return std::exchange(ResumedReplies[SlotOf(link)], {});
}

bool Simulator::Pausing(Link link) const {
  std::lock_guard lock(Mutex);
  const Delivery& resumed = ResumedReplies[SlotOf(link)];
  // Stays true after the pause until the resumed replies are fetched, so the server keeps looking
  // for them.
  return Faults.Paused() || !resumed.Frames.empty() || resumed.After != AfterDelivery::kNothing;
}

void Simulator::ForgetReplies(Link link) {
  std::lock_guard lock(Mutex);
  const std::size_t slot = SlotOf(link);
  // Marks what is still outstanding as belonging to a lost connection. A frame kept at count 0 no
  // longer matches once the count is 1: Resume still carries it out on the device, but drops its
  // replies.
  if (Faults.Paused() || !HeldReplies[slot].Frames.empty() || !ResumedReplies[slot].Frames.empty()) {
    ++ConnectionsGone[slot];
  }
  HeldReplies[slot] = {};
  ResumedReplies[slot] = {};
}

// Replies held back come first and those to the kept frames behind them, in order of arrival, as
// the device would have answered.
void Simulator::Resume() {
  for (std::size_t slot = 0; slot < HeldReplies.size(); ++slot)
    Append(ResumedReplies[slot], std::exchange(HeldReplies[slot], {}));
  if (!KeptFrames.empty())
    TrafficLog.Note("sim", "carrying out " + std::to_string(KeptFrames.size()) + " frames kept while paused");
  for (; !KeptFrames.empty(); KeptFrames.pop_front()) {
    const KeptFrame& kept = KeptFrames.front();
    Delivery replies = CarryOut(kept.Frame, kept.Link);
    if (kept.Connection == ConnectionsGone[SlotOf(kept.Link)])
      Append(ResumedReplies[SlotOf(kept.Link)], std::move(replies));
  }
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
  // Read before the faults are cleared, so that a pause ending here is noticed and the kept frames
  // are carried out.
  const bool paused = Faults.Paused();
  Faults.Clear();
  TrafficLog.Note("sim", "faults cleared");
  if (paused) Resume();
}

bool Simulator::SetStateFile(const std::string& path, std::string& error) {
  std::lock_guard lock(Mutex);
  // The path is remembered only after a first save has worked, so a refused path is not tried
  // again on later changes.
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

bool Simulator::Paused() const {
  std::lock_guard lock(Mutex);
  return Faults.Paused();
}

std::string Simulator::DumpJson() const {
  std::lock_guard lock(Mutex);
  // Everything is read under one lock, so settings, firmware status and counters belong to the
  // same moment.
  return StateToJson(EmulatedDevice.State(), EmulatedDevice.Firmware(), Tally);
}

void Simulator::CountProtocolError(Link link, std::span<const uint8_t> raw, const std::string& reason) {
  ++Tally.ProtocolErrors;
  TrafficLog.Frame(LinkName(link), "error", raw, reason);
}

void Simulator::Persist() {
  if (!StateFile) return;
  std::string error;
  // A failed save is reported but does not disturb the reply; the next change tries again.
  if (!SaveStateFile(*StateFile, EmulatedDevice.State(), error))
    std::fprintf(stderr, "dspsim: state not saved: %s\n", error.c_str());
}

}  // namespace dspsim
