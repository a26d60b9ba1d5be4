/*
 * Turns a device state, a firmware status and frame counters into the JSON dump and checks chosen
 * fields of its text. No JSON parser is involved: one helper cuts a value out by its key, the
 * other builds the hex string expected for a byte array.
 */
#include "dspsim/state_json.h"

#include <gtest/gtest.h>

namespace dspsim {
namespace {

// The string value of a key that appears once in the dump.
std::string ValueOf(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return {};
  // The 4 covers the key's two quotes, the colon and the space. The value keeps its own quotes and
  // must not contain a comma, a closing brace or a newline, since the first of these ends it.
  const size_t start = at + key.size() + 4;
  const size_t end = json.find_first_of(",}\n", start);
  return json.substr(start, end - start);
}

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "\"";
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text + "\"";
}

TEST(StateJson, HoldsTheLayoutsNamesAndCountersAsTheyAre) {
  DeviceState state = FactoryState("RZA\"1", "V2.0");
  state.Image[2370] = 0xAB;
  state.Block[0] = 0xCD;
  state.ChannelNames[0] = FixedText<kDeviceNameSize>("\xC7\xB0");
  state.InputSource = 9;
  FirmwareStatus firmware;
  firmware.LastResult = -1;
  FrameCounters counters;
  counters.ProtocolErrors = 4;

  const std::string json = StateToJson(state, firmware, counters);
  EXPECT_EQ(ValueOf(json, "param_image"), Hex(state.Image));
  EXPECT_EQ(ValueOf(json, "system_block"), Hex(state.Block));
  EXPECT_EQ(ValueOf(json, "device_id"), "\"RZA\\\"1\"") << "quotes are escaped";
  EXPECT_EQ(ValueOf(json, "model_code"), "3");
  EXPECT_EQ(ValueOf(json, "input_source"), "9");
  EXPECT_EQ(ValueOf(json, "protocol_errors"), "4");
  EXPECT_EQ(ValueOf(json, "last_result"), "\"checksum bad\"");
  // Without a closing quote this matches only the start of the first name: its two bytes, then
  // zero padding.
  EXPECT_NE(json.find("[\"c7b0000000"), std::string::npos) << "names are bytes in hex";
}

}  // namespace
}  // namespace dspsim
