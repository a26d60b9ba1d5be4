/*
 * Builds the JSON text by hand, one member after another in a fixed order, so equal states give
 * equal text. The helpers return their strings with the quotes already on, and the separators are
 * placed here because JSON allows no comma after a last element.
 */
#include "dspsim/state_json.h"

#include <span>

namespace dspsim {

namespace {

// Writes two lowercase digits per byte, high half first, so 0x96 becomes 96 and leading zeros
// stay; empty input gives an empty JSON string.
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
    // A plain char may be signed; without the cast a byte such as 0xE9 would be negative, and the
    // shift below would index outside kDigits.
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

std::string StateToJson(const DeviceState& state, const FirmwareStatus& firmware,
                        const FrameCounters& counters) {
  std::string json = "{\n";
  json += "  \"device_id\": " + TextString(TextOf(state.DeviceId)) + ",\n";
  json += "  \"model_code\": " + std::to_string(ModelCodeOf(state.DeviceId)) + ",\n";
  json += "  \"media_version\": " + TextString(TextOf(state.MediaVersion)) + ",\n";
  json += "  \"input_source\": " + std::to_string(state.InputSource) + ",\n";
  // Written in decimal, as JSON has no hex numbers: a flag byte of 0x40 reads 64.
  json += "  \"flags\": " + std::to_string(state.Flags) + ",\n";
  json += "  \"current_mode\": " + std::to_string(state.CurrentMode) + ",\n";
  json += "  \"saved_mode\": " + std::to_string(state.SavedMode) + ",\n";
  json += "  \"param_image\": " + HexString(state.Image) + ",\n";
  json += "  \"system_block\": " + HexString(state.Block) + ",\n";
  json += "  \"channel_names\": [";
  for (size_t c = 0; c < state.ChannelNames.size(); ++c) {
    json += (c == 0 ? "" : ", ") + HexString(state.ChannelNames[c]);
  }
  json += "],\n  \"presets\": [\n";
  for (size_t s = 0; s < state.Presets.size(); ++s) {
    const PresetSlot& slot = state.Presets[s];
    // The comma depends on the place: with three presets, s = 0 and 1 get one and s = 2 does not.
    json += "    {\"name\": " + HexString(slot.Name) + ", \"param_image\": " + HexString(slot.Image) +
            ", \"system_block\": " + HexString(slot.Block) + "}" +
            (s + 1 < state.Presets.size() ? ",\n" : "\n");
  }
  json += "  ],\n";
  // The first conditional is wrapped in std::string because two character pointers cannot be
  // added; from there on the sum is a string. LastResult is told by its sign: zero gives null,
  // above zero a good checksum, below zero a bad one.
  json += "  \"firmware\": {\"upgrade_mode\": " + std::string(firmware.UpgradeMode ? "true" : "false") +
          ", \"receiving\": " + (firmware.Receiving ? "true" : "false") +
          ", \"blocks_received\": " + std::to_string(firmware.BlocksReceived) +
          ", \"bytes_received\": " + std::to_string(firmware.Data.size()) +
          ", \"transfers_completed\": " + std::to_string(firmware.TransfersCompleted) +
          ", \"last_result\": " +
          (firmware.LastResult == 0  ? "null"
           : firmware.LastResult > 0 ? "\"checksum good\""
                                     : "\"checksum bad\"") +
          "},\n";
  json += "  \"counters\": {\"frames_in\": " + std::to_string(counters.FramesIn) +
          ", \"frames_out\": " + std::to_string(counters.FramesOut) +
          ", \"protocol_errors\": " + std::to_string(counters.ProtocolErrors) +
          ", \"ignored_in_upgrade\": " + std::to_string(counters.IgnoredInUpgrade) +
          ", \"faults_applied\": " + std::to_string(counters.FaultsApplied) + "}\n";
  json += "}\n";
  return json;
}

}  // namespace dspsim
