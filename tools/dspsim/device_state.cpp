#include "device_state.h"

#include <cstddef>

namespace dspsim {

namespace {

constexpr std::array<uint16_t, 31> kBandCenterFreqs = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr uint16_t kDefaultGainCode = 150;
constexpr uint16_t kDefaultQ100 = 432;
constexpr uint16_t kDefaultHighPass = 20;
constexpr uint16_t kDefaultLowPass = 20000;
constexpr uint8_t kSlopeOff = 7;

constexpr size_t kFrontBodies = 19;
constexpr size_t kFrontBodySize = 194;
constexpr size_t kRearBlocks = 1183;
constexpr size_t kRearBlockSize = 198;

void PutU16(ParamImage& image, size_t offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value >> 8);
  image[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Writes the 31 frequencies, gains and Qs of one output from its body's offset.
void PutDefaultBands(ParamImage& image, size_t offset) {
  for (size_t b = 0; b < kBandCenterFreqs.size(); ++b) {
    PutU16(image, offset + 2 * b, kBandCenterFreqs[b]);
    PutU16(image, offset + 62 + 2 * b, kDefaultGainCode);
    PutU16(image, offset + 124 + 2 * b, kDefaultQ100);
  }
}

}  // namespace

int ModelCodeOf(const std::array<uint8_t, wire::kDeviceIdSize>& device_id) {
  switch (device_id[2]) {
    case '6':
      return 0;
    case '8':
      return 1;
    case 'A':
      return 3;
    case 'G':
      return 4;
    default:
      return 2;
  }
}

ParamImage FactoryParamImage() {
  ParamImage image{};
  for (size_t k = 0; k < 6; ++k) {
    const size_t body = kFrontBodies + kFrontBodySize * k;
    PutDefaultBands(image, body);
    image[body + 186] = 0;
    PutU16(image, body + 187, kDefaultHighPass);
    image[body + 189] = kSlopeOff;
    image[body + 190] = 0;
    PutU16(image, body + 191, kDefaultLowPass);
    image[body + 193] = kSlopeOff;
  }
  for (size_t k = 0; k < 6; ++k) {
    const size_t block = kRearBlocks + kRearBlockSize * k;
    PutDefaultBands(image, block + 4);
    image[block + 190] = 0;
    image[block + 191] = kSlopeOff;
    PutU16(image, block + 192, kDefaultHighPass);
    image[block + 194] = 0;
    image[block + 195] = kSlopeOff;
    PutU16(image, block + 196, kDefaultLowPass);
  }
  return image;
}

SystemBlock FactorySystemBlock(int model_code, bool alt_input_layout) {
  std::array<uint32_t, wire::kOutputs> masks = {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0,
                                                0x5500, 0xAA00, 0x0541, 0x0A82, 0x4504, 0x8A08};
  switch (model_code) {
    case 0:
      if (alt_input_layout) {
        masks[2] = 0x0544;
        masks[3] = 0x0A88;
      }
      masks[4] = 0x0541;
      masks[5] = 0x0A82;
      for (size_t k = 6; k < wire::kOutputs; ++k) masks[k] = 0;
      break;
    case 1:
      masks[6] = 0x4501;
      masks[7] = 0x8A02;
      for (size_t k = 8; k < wire::kOutputs; ++k) masks[k] = 0;
      break;
    case 3:
      masks[10] = 0;
      masks[11] = 0;
      break;
    default:
      break;
  }
  SystemBlock block{};
  for (size_t k = 0; k < wire::kOutputs; ++k) {
    block[3 * k] = static_cast<uint8_t>(masks[k] >> 16);
    block[3 * k + 1] = static_cast<uint8_t>(masks[k] >> 8);
    block[3 * k + 2] = static_cast<uint8_t>(masks[k]);
  }
  return block;
}

DeviceState FactoryState(const std::string& device_id, const std::string& media_version,
                         uint8_t hardware_flags) {
  DeviceState state;
  state.flags = hardware_flags & kAltInputLayoutFlag;
  state.device_id = FixedText<wire::kDeviceIdSize>(device_id);
  state.media_version = FixedText<wire::kMediaVersionSize>(media_version);
  ResetToFactory(state);
  return state;
}

void ResetToFactory(DeviceState& state) {
  const auto device_id = state.device_id;
  const auto media_version = state.media_version;
  const uint8_t hardware_flags = state.flags & kAltInputLayoutFlag;
  state = DeviceState{};
  state.device_id = device_id;
  state.media_version = media_version;
  state.flags = hardware_flags;
  state.image = FactoryParamImage();
  state.block = FactorySystemBlock(ModelCodeOf(device_id), (state.flags & kAltInputLayoutFlag) != 0);
  for (size_t s = 0; s < state.presets.size(); ++s) {
    state.presets[s].image = state.image;
    state.presets[s].block = state.block;
    state.presets[s].name = FixedText<kDeviceNameSize>("Mode " + std::to_string(s + 1));
  }
}

}  // namespace dspsim
