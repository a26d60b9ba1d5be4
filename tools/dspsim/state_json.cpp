#include "state_json.h"

#include <span>

namespace dspsim {

namespace {

std::string HexString(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "\"";
  for (uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text + "\"";
}

// A JSON string of a device text; bytes outside printable ASCII are escaped as \u00XX.
std::string TextString(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\u00";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0x0F];
    }
  }
  return out + "\"";
}

}  // namespace

std::string StateToJson(const DeviceState& state, const FirmwareStatus& firmware, const Counters& counters) {
  std::string json = "{\n";
  json += "  \"device_id\": " + TextString(TextOf(state.device_id)) + ",\n";
  json += "  \"model_code\": " + std::to_string(ModelCodeOf(state.device_id)) + ",\n";
  json += "  \"media_version\": " + TextString(TextOf(state.media_version)) + ",\n";
  json += "  \"input_source\": " + std::to_string(state.input_source) + ",\n";
  json += "  \"flags\": " + std::to_string(state.flags) + ",\n";
  json += "  \"current_mode\": " + std::to_string(state.current_mode) + ",\n";
  json += "  \"saved_mode\": " + std::to_string(state.saved_mode) + ",\n";
  json += "  \"param_image\": " + HexString(state.image) + ",\n";
  json += "  \"system_block\": " + HexString(state.block) + ",\n";
  json += "  \"channel_names\": [";
  for (size_t c = 0; c < state.channel_names.size(); ++c) {
    json += (c == 0 ? "" : ", ") + HexString(state.channel_names[c]);
  }
  json += "],\n  \"presets\": [\n";
  for (size_t s = 0; s < state.presets.size(); ++s) {
    const PresetSlot& slot = state.presets[s];
    json += "    {\"name\": " + HexString(slot.name) + ", \"param_image\": " + HexString(slot.image) +
            ", \"system_block\": " + HexString(slot.block) + "}" +
            (s + 1 < state.presets.size() ? ",\n" : "\n");
  }
  json += "  ],\n";
  json += "  \"firmware\": {\"upgrade_mode\": " + std::string(firmware.upgrade_mode ? "true" : "false") +
          ", \"receiving\": " + (firmware.receiving ? "true" : "false") +
          ", \"blocks_received\": " + std::to_string(firmware.blocks_received) +
          ", \"bytes_received\": " + std::to_string(firmware.data.size()) +
          ", \"transfers_completed\": " + std::to_string(firmware.transfers_completed) +
          ", \"last_result\": " +
          (firmware.last_result == 0  ? "null"
           : firmware.last_result > 0 ? "\"checksum good\""
                                      : "\"checksum bad\"") +
          "},\n";
  json += "  \"counters\": {\"frames_in\": " + std::to_string(counters.frames_in) +
          ", \"frames_out\": " + std::to_string(counters.frames_out) +
          ", \"protocol_errors\": " + std::to_string(counters.protocol_errors) +
          ", \"ignored_in_upgrade\": " + std::to_string(counters.ignored_in_upgrade) +
          ", \"faults_applied\": " + std::to_string(counters.faults_applied) + "}\n";
  json += "}\n";
  return json;
}

}  // namespace dspsim
