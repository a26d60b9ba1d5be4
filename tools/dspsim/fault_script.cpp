#include "fault_script.h"

#include <charconv>
#include <cstdio>

namespace dspsim {

namespace {

struct ActionName {
  FaultAction action;
  std::string_view name;
};

constexpr ActionName kActionNames[] = {
    {FaultAction::kDrop, "drop"},         {FaultAction::kCorrupt, "corrupt"},
    {FaultAction::kTruncate, "truncate"}, {FaultAction::kBadLength, "badlength"},
    {FaultAction::kDelay, "delay"},       {FaultAction::kClose, "close"},
    {FaultAction::kStall, "stall"},       {FaultAction::kPad, "pad"},
    {FaultAction::kIgnore, "ignore"},
};

std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<uint32_t> IndexOf(const Payload& reply) {
  if (reply.empty()) return std::nullopt;
  switch (reply[0]) {
    case CMD_IMAGE_PACKET:
    case CMD_SYSTEM_PACKET:
    case CMD_STORE_MODE:
    case CMD_READ_IMAGE:
      if (reply.size() >= 2) return reply[1];
      return std::nullopt;
    case CMD_UPGRADE_END:
      if (reply.size() == 3) return (uint32_t{reply[1]} << 8) | reply[2];
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool Matches(const FaultRule& rule, const Payload& reply) {
  if (rule.command && (reply.empty() || reply[0] != *rule.command)) return false;
  if (rule.index && IndexOf(reply) != rule.index) return false;
  return true;
}

}  // namespace

std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string& error) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  if (words.empty()) {
    error = "empty fault rule";
    return std::nullopt;
  }
  FaultRule rule;
  bool known = false;
  for (const auto& [action, name] : kActionNames) {
    if (words[0] == name) {
      rule.action = action;
      known = true;
    }
  }
  if (!known) {
    error = "unknown fault action '" + std::string(words[0]) + "'";
    return std::nullopt;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const size_t eq = word.find('=');
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
    const std::optional<uint32_t> number = ParseNumber(value, key == "cmd" ? 16 : 10);
    if (!number || (key == "cmd" && *number > 0xFF)) {
      error = "bad setting '" + std::string(word) + "'";
      return std::nullopt;
    }
    if (key == "cmd") {
      rule.command = static_cast<uint8_t>(*number);
    } else if (key == "index") {
      rule.index = *number;
    } else if (key == "count") {
      rule.count = *number;
    } else if (key == "ms") {
      rule.delay_ms = *number;
    } else if (key == "bytes") {
      rule.pad_bytes = *number;
    } else {
      error = "unknown setting '" + std::string(key) + "'";
      return std::nullopt;
    }
  }
  if (rule.action == FaultAction::kPad && rule.pad_bytes == 0) {
    error = "pad needs bytes=N";
    return std::nullopt;
  }
  return rule;
}

std::string DescribeFaultRule(const FaultRule& rule) {
  std::string text;
  for (const auto& [action, name] : kActionNames) {
    if (action == rule.action) text = name;
  }
  char buffer[32];
  if (rule.command) {
    std::snprintf(buffer, sizeof buffer, " cmd=%02X", *rule.command);
    text += buffer;
  }
  if (rule.index) text += " index=" + std::to_string(*rule.index);
  text += " count=" + std::to_string(rule.count);
  if (rule.action == FaultAction::kDelay) text += " ms=" + std::to_string(rule.delay_ms);
  if (rule.action == FaultAction::kPad) text += " bytes=" + std::to_string(rule.pad_bytes);
  return text;
}

namespace {

// Counts one act of the rule; false once it has acted its count times and is to go.
bool KeepAfterActing(FaultRule& rule) {
  if (rule.count == 1) return false;
  if (rule.count > 1) --rule.count;
  return true;
}

}  // namespace

void FaultScript::Add(FaultRule rule) {
  rules_.push_back(rule);
}

void FaultScript::Clear() {
  rules_.clear();
  stalled_ = false;
}

FaultDecision FaultScript::Apply(const Payload& reply) {
  FaultDecision decision;
  for (auto it = rules_.begin(); it != rules_.end();) {
    if (it->action == FaultAction::kIgnore || !Matches(*it, reply)) {
      ++it;
      continue;
    }
    decision.applied.push_back(DescribeFaultRule(*it));
    switch (it->action) {
      case FaultAction::kDrop:
        decision.send = false;
        break;
      case FaultAction::kCorrupt:
        decision.spoil = Spoil::kBadChecksum;
        break;
      case FaultAction::kBadLength:
        decision.spoil = Spoil::kBadLength;
        break;
      case FaultAction::kTruncate:
        decision.truncate = true;
        break;
      case FaultAction::kDelay:
        decision.delay_ms += it->delay_ms;
        break;
      case FaultAction::kClose:
        decision.send = false;
        decision.close = true;
        break;
      case FaultAction::kStall:
        stalled_ = true;
        break;
      case FaultAction::kPad:
        decision.pad_bytes += it->pad_bytes;
        break;
      case FaultAction::kIgnore:
        break;
    }
    it = KeepAfterActing(*it) ? it + 1 : rules_.erase(it);
  }
  if (stalled_) decision.send = false;
  return decision;
}

bool FaultScript::Ignores(const Payload& request, std::vector<std::string>& applied) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (it->action != FaultAction::kIgnore || !Matches(*it, request)) continue;
    applied.push_back(DescribeFaultRule(*it));
    if (!KeepAfterActing(*it)) rules_.erase(it);
    return true;
  }
  return false;
}

}  // namespace dspsim
