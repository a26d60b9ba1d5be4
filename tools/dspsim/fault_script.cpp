/*
 * Reads fault rules from text and decides which of them strike a payload. Apply runs a reply past
 * every rule except the ignore rules, which Ignores handles for requests. Both take a rule off the
 * list once its count is used up. A stall or pause is kept as a flag, so it outlasts the rule that
 * began it and ends only with Clear.
 */
#include "dspsim/fault_script.h"

#include <charconv>
#include <cstdio>

namespace dspsim {

namespace {

struct ActionName {
  FaultAction Action;
  std::string_view Name;
};

// Serves both parsing and describing. An action left out of this table could not be armed from
// text, and its description would lack a name.
constexpr ActionName kActionNames[] = {
    {FaultAction::kDrop, "drop"},         {FaultAction::kCorrupt, "corrupt"},
    {FaultAction::kTruncate, "truncate"}, {FaultAction::kBadLength, "badlength"},
    {FaultAction::kDelay, "delay"},       {FaultAction::kClose, "close"},
    {FaultAction::kStall, "stall"},       {FaultAction::kPad, "pad"},
    {FaultAction::kIgnore, "ignore"},     {FaultAction::kPause, "pause"},
};

std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character that is no digit, so the end must be compared as well:
  // "12x" is refused, and so is "0x04" in base 16, where parsing stops at the x.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Finds the number an index= setting is compared with, or nothing if the payload has none. A block
// request 01 2C gives 300, and the end of a transfer, FF FF, gives 65535.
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
  if (rule.Command && (reply.empty() || reply[0] != *rule.Command)) return false;
  // Compares two optionals: a payload without an index never equals a rule that names one, so such
  // a rule passes it by.
  if (rule.Index && IndexOf(reply) != rule.Index) return false;
  return true;
}

}  // namespace

std::optional<FaultRule> ParseFaultRule(std::string_view text, std::string& error) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    // For the last word find_first_of returns npos, which min cuts down to the text's length. That
    // sets pos to the end and stops the loop.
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
      rule.Action = action;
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
    // A word without "=" becomes a key with an empty value, which ParseNumber refuses. So "count"
    // is reported as a bad setting, while "foo=1" gets as far as the unknown setting error.
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
    const std::optional<uint32_t> number = ParseNumber(value, key == "cmd" ? 16 : 10);
    if (!number || (key == "cmd" && *number > 0xFF)) {
      error = "bad setting '" + std::string(word) + "'";
      return std::nullopt;
    }
    if (key == "cmd") {
      rule.Command = static_cast<uint8_t>(*number);
    } else if (key == "index") {
      rule.Index = *number;
    } else if (key == "count") {
      rule.Count = *number;
    } else if (key == "ms") {
      rule.DelayMs = *number;
    } else if (key == "bytes") {
      rule.PadBytes = *number;
    } else {
      error = "unknown setting '" + std::string(key) + "'";
      return std::nullopt;
    }
  }
  if (rule.Action == FaultAction::kPad && rule.PadBytes == 0) {
    error = "pad needs bytes=N";
    return std::nullopt;
  }
  return rule;
}

// Writes the rule in the form ParseFaultRule reads, with cmd in hex and the other numbers in
// decimal. Delay and padding appear only for the actions that use them.
std::string DescribeFaultRule(const FaultRule& rule) {
  std::string text;
  for (const auto& [action, name] : kActionNames) {
    if (action == rule.Action) text = name;
  }
  char buffer[32];
  if (rule.Command) {
    std::snprintf(buffer, sizeof buffer, " cmd=%02X", *rule.Command);
    text += buffer;
  }
  if (rule.Index) text += " index=" + std::to_string(*rule.Index);
  text += " count=" + std::to_string(rule.Count);
  if (rule.Action == FaultAction::kDelay) text += " ms=" + std::to_string(rule.DelayMs);
  if (rule.Action == FaultAction::kPad) text += " bytes=" + std::to_string(rule.PadBytes);
  return text;
}

namespace {

// Counts one act of the rule; false once it has acted its count times and is to go.
bool KeepAfterActing(FaultRule& rule) {
  // A count of 3 goes to 2, then 1, and the third act removes the rule. A count of 0 fails both
  // tests and is never used up.
  if (rule.Count == 1) return false;
  if (rule.Count > 1) --rule.Count;
  return true;
}

}  // namespace

void FaultScript::Add(FaultRule rule) {
  Rules.push_back(rule);
}

void FaultScript::Clear() {
  Rules.clear();
  IsStalled = false;
  IsPaused = false;
}

FaultDecision FaultScript::Apply(const Payload& reply) {
  FaultDecision decision;
  // A busy device keeps every later reply as it is, to send once it answers again.
  if (IsPaused) {
    // Returns before the loop, so rules don't use up their counts on replies held during a pause.
    // A stall has no such exit: rules go on acting and counting while it lasts.
    decision.Send = false;
    decision.Hold = true;
    return decision;
  }
  // All matching rules act on the same reply, not just the first. Delays and padding add up, so
  // 100 ms and 200 ms give 300 ms, while for Spoil the later rule wins.
  for (auto it = Rules.begin(); it != Rules.end();) {
    if (it->Action == FaultAction::kIgnore || !Matches(*it, reply)) {
      ++it;
      continue;
    }
    // Described before KeepAfterActing lowers the count, so the log shows the acts left including
    // this one: count=2, then count=1.
    decision.Applied.push_back(DescribeFaultRule(*it));
    switch (it->Action) {
      case FaultAction::kDrop:
        decision.Send = false;
        break;
      case FaultAction::kCorrupt:
        decision.Spoil = Spoil::kBadChecksum;
        break;
      case FaultAction::kBadLength:
        decision.Spoil = Spoil::kBadLength;
        break;
      case FaultAction::kTruncate:
        decision.Truncate = true;
        break;
      case FaultAction::kDelay:
        decision.DelayMs += it->DelayMs;
        break;
      case FaultAction::kClose:
        decision.Send = false;
        decision.Close = true;
        break;
      case FaultAction::kStall:
        IsStalled = true;
        break;
      case FaultAction::kPause:
        IsPaused = true;
        break;
      case FaultAction::kPad:
        decision.PadBytes += it->PadBytes;
        break;
      case FaultAction::kIgnore:
        break;
    }
    // erase invalidates the iterator and returns the next one, so the loop has to go on from its
    // result.
    it = KeepAfterActing(*it) ? it + 1 : Rules.erase(it);
  }
  // Checked after the loop so that the reply which sets off a stall or pause is itself withheld.
  // Only a pause also sets Hold, which marks the reply to be sent later.
  if (IsStalled) decision.Send = false;
  if (IsPaused) {
    decision.Send = false;
    decision.Hold = true;
  }
  return decision;
}

// Unlike Apply, this stops at the first match, so one request uses up one act of one rule.
// Returning straight after the erase also avoids using the invalidated iterator.
bool FaultScript::Ignores(const Payload& request, std::vector<std::string>& applied) {
  for (auto it = Rules.begin(); it != Rules.end(); ++it) {
    if (it->Action != FaultAction::kIgnore || !Matches(*it, request)) continue;
    applied.push_back(DescribeFaultRule(*it));
    if (!KeepAfterActing(*it)) Rules.erase(it);
    return true;
  }
  return false;
}

}  // namespace dspsim
