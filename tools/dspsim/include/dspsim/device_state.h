// Everything the simulated DSP keeps: its parameters, presets, names and identity.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dspsim/wire.h"

namespace dspsim {

using ParamImage = std::array<uint8_t, kParamImageSize>;
using SystemBlock = std::array<uint8_t, kSystemBlockSize>;
using Name = std::array<uint8_t, kDeviceNameSize>;

struct PresetSlot {
  ParamImage Image{};
  SystemBlock Block{};
  dspsim::Name Name{};

  bool operator==(const PresetSlot&) const = default;
};

struct DeviceState {
  ParamImage Image{};
  SystemBlock Block{};
  std::array<PresetSlot, kModeCount> Presets{};
  std::array<Name, kOutputCount> ChannelNames{};
  uint8_t InputSource = 1;
  uint8_t Flags = 0;
  uint8_t CurrentMode = 0;
  uint8_t SavedMode = 0;
  std::array<uint8_t, wire::kDeviceIdSize> DeviceId{};
  std::array<uint8_t, wire::kMediaVersionSize> MediaVersion{};

  bool operator==(const DeviceState&) const = default;
};

// The device model 0..4 that the third character of the ID text stands for.
int ModelCodeOf(const std::array<uint8_t, wire::kDeviceIdSize>& deviceId);

// Copies text into a zero-filled fixed field, cutting it at the field's size.
template <size_t N>
std::array<uint8_t, N> FixedText(const std::string& text) {
  std::array<uint8_t, N> field{};
  for (size_t i = 0; i < N && i < text.size(); ++i) field[i] = static_cast<uint8_t>(text[i]);
  return field;
}

// Reads a fixed field as text up to its first zero byte.
template <size_t N>
std::string TextOf(const std::array<uint8_t, N>& field) {
  std::string text;
  for (uint8_t c : field) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// The parameter image the device leaves the factory with: every band at its centre frequency,
// 0 dB and Q 4.32, crossovers off at 20 Hz and 20 kHz, no delay, full level, no phase inversion.
ParamImage FactoryParamImage();
// The system block of a new device of the given model: its default input routing, no mixing.
SystemBlock FactorySystemBlock(int modelCode, bool altInputLayout);

// The flag that marks the hardware variant with the other input layout; it belongs to the
// hardware, so a factory reset keeps it.
inline constexpr uint8_t kAltInputLayoutFlag = 0x40;

// The state of a new device with the given identity; its presets hold the factory parameters.
DeviceState FactoryState(const std::string& deviceId, const std::string& mediaVersion,
                         uint8_t hardwareFlags = 0);
// Restores the factory parameters, presets, names and flags while keeping the identity and the
// hardware variant.
void ResetToFactory(DeviceState& state);

}  // namespace dspsim
