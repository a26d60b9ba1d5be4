/*
 * Builds the state of a device as it leaves the factory, from its id, media version and hardware
 * flags. FactoryState fills in those three and leaves the rest to ResetToFactory, which the device
 * also runs on a reset command. The third character of the id picks the model code, and that code
 * picks the system block's masks.
 */
#include "dspsim/device_state.h"

#include <cstddef>

namespace dspsim {

namespace {

// Q 4.32 as the image holds it, Q x 100.
constexpr uint16_t kDefaultQ100 = 432;

// Stores the value high byte first: 432 (0x01B0) is written as 01 B0.
void PutU16(ParamImage& image, int offset, int value) {
  image[static_cast<size_t>(offset)] = static_cast<uint8_t>(value >> 8);
  image[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

int ModelCodeOf(const std::array<uint8_t, wire::kDeviceIdSize>& deviceId) {
  switch (deviceId[2]) {
    case '6':
      return 0;
    case '8':
      return 1;
    case 'A':
      return 3;
    case 'G':
      return 4;
    default:
      // An id with any other third character counts as model 2, so an unknown device still gets a
      // full set of masks.
      return 2;
  }
}

ParamImage FactoryParamImage() {
  ParamImage image{};
  for (int output = 0; output < kOutputCount; ++output) {
    const OutputFields fields = OutputFieldsOf(output);
    for (int band = 0; band < kBandCount; ++band) {
      PutU16(image, fields.Freqs + 2 * band, BandCenterFreqs[band]);
      PutU16(image, fields.Gains + 2 * band, kGainCodeFlat);
      PutU16(image, fields.Qs + 2 * band, kDefaultQ100);
    }
    PutU16(image, fields.HighPassFreq, kMinFreq);
    PutU16(image, fields.LowPassFreq, kMaxFreq);
    image[static_cast<size_t>(fields.HighPassSlope)] = kSlopeOff;
    image[static_cast<size_t>(fields.LowPassSlope)] = kSlopeOff;
  }
  return image;
}

SystemBlock FactorySystemBlock(int modelCode, bool altInputLayout) {
  // One mask per output, starting from the full set that models 2 and 4 keep. The switch then
  // clears the outputs from index 6 for model 0, 8 for model 1 and 10 for model 3.
  std::array<uint32_t, kOutputCount> masks = {0x0541, 0x0A82, 0x4504, 0x8A08, 0x0550, 0x0AA0,
                                              0x5500, 0xAA00, 0x0541, 0x0A82, 0x4504, 0x8A08};
  switch (modelCode) {
    case 0:
      if (altInputLayout) {
        masks[2] = 0x0544;
        masks[3] = 0x0A88;
      }
      masks[4] = 0x0541;
      masks[5] = 0x0A82;
      for (size_t k = 6; k < masks.size(); ++k) masks[k] = 0;
      break;
    case 1:
      masks[6] = 0x4501;
      masks[7] = 0x8A02;
      for (size_t k = 8; k < masks.size(); ++k) masks[k] = 0;
      break;
    case 3:
      masks[10] = 0;
      masks[11] = 0;
      break;
    default:
      break;
  }
  SystemBlock block{};
  for (size_t k = 0; k < masks.size(); ++k) {
    // Each mask takes three bytes, high byte first. For k = 1, 0x0A82 fills bytes 3 to 5 with 00
    // 0A 82.
    block[3 * k] = static_cast<uint8_t>(masks[k] >> 16);
    block[3 * k + 1] = static_cast<uint8_t>(masks[k] >> 8);
    block[3 * k + 2] = static_cast<uint8_t>(masks[k]);
  }
  return block;
}

DeviceState FactoryState(const std::string& deviceId, const std::string& mediaVersion,
                         uint8_t hardwareFlags) {
  DeviceState state;
  state.Flags = hardwareFlags & kAltInputLayoutFlag;
  state.DeviceId = FixedText<wire::kDeviceIdSize>(deviceId);
  state.MediaVersion = FixedText<wire::kMediaVersionSize>(mediaVersion);
  ResetToFactory(state);
  return state;
}

// Keeps what belongs to the hardware: id, media version and the input layout flag. They are copied
// out first because the assignment below wipes the whole state. The image and block must be built
// before the loop that copies them into every preset.
void ResetToFactory(DeviceState& state) {
  const auto deviceId = state.DeviceId;
  const auto mediaVersion = state.MediaVersion;
  const uint8_t hardwareFlags = state.Flags & kAltInputLayoutFlag;
  state = DeviceState{};
  state.DeviceId = deviceId;
  state.MediaVersion = mediaVersion;
  state.Flags = hardwareFlags;
  state.Image = FactoryParamImage();
  state.Block = FactorySystemBlock(ModelCodeOf(deviceId), (state.Flags & kAltInputLayoutFlag) != 0);
  for (size_t s = 0; s < state.Presets.size(); ++s) {
    state.Presets[s].Image = state.Image;
    state.Presets[s].Block = state.Block;
    state.Presets[s].Name = FixedText<kDeviceNameSize>("Mode " + std::to_string(s + 1));
  }
}

}  // namespace dspsim
