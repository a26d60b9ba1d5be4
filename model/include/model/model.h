// The parameter model: the program's one copy of every DSP setting, in plain tables indexed by
// output (0..11), EQ band (0..30) and input-mix slot (0..15), plus the device information that
// the reply dispatchers write.
//
// The tables of ModelTables are read and written on the UI thread only. The device information
// of ParameterModel is written by the dispatcher threads while the UI thread reads it: single
// values are atomics, texts are SharedText, each handed over whole. An output's delay is not a
// table here: its delay box holds it (delay_steps.h).
#pragma once

#include "model/device_model.h"
#include "model/shared_text.h"
#include "platform/wintypes.h"
#include "protocol/commands.h"
#include "protocol/image_layout.h"

#include <array>
#include <atomic>

constexpr int kMixSlotCount = 16;
constexpr int kInputCount = 16;
constexpr int kRouteMaskCount = 16;  // entries 12..15 only keep the preset file's extra lines

constexpr int kLevelOff = 60;                              // attenuation of a level that reads OFF
constexpr int kEveryOutputMask = (1 << kOutputCount) - 1;  // one bit per output
constexpr int kMaxFilterType = 1;                          // 0 Butterworth, 1 Bessel
constexpr int kQStepCount = 112;
constexpr int kDefaultQIndex = 87;
constexpr double kDefaultQ = 4.32;
constexpr double kMinQ = 0.1;
constexpr double kMaxQ = 10.0;
constexpr int kMasterMuteBit = 6;  // in MuteBits; output k >= 6 is bit k + 1

// The InputSource codes the program names: High Level, Bluetooth and USB.
constexpr int kSourceHighLevel = 1;
constexpr int kSourceBluetooth = 3;
constexpr int kSourceUsb = 9;

// The unit the delays are shown and typed in (DelayUnit).
enum class DelayShownIn : int { kMilliseconds = 0, kCentimetres = 1 };

// The bit of MuteBits that marks output k as muted.
constexpr int MuteBitOf(int output) {
  return output < 6 ? 1 << output : 1 << (output + 1);
}

// The Q values the arrow keys and the wheel step through, ascending.
extern const double QSteps[kQStepCount];
// The index of the first QSteps entry not below q; the last index when q is above them all.
int QIndexOf(double q);

struct ModelTables {
  // EQ: frequency in Hz, gain code 0..300, Q 0.1..10 and its QSteps index.
  int BandFreqs[kOutputCount][kBandCount] = {};
  int BandGains[kOutputCount][kBandCount] = {};
  int SavedBandGains[kOutputCount][kBandCount] = {};
  double BandQs[kOutputCount][kBandCount] = {};
  int BandQIndex[kOutputCount][kBandCount] = {};
  // What the curve view was last given.
  int ShownBandFreqs[kOutputCount][kBandCount] = {};
  int ShownBandGains[kOutputCount][kBandCount] = {};
  double ShownBandQs[kOutputCount][kBandCount] = {};
  // Crossover: cut-off in Hz, type 0 Butterworth / 1 Bessel, slope index (7 off).
  int HighPassFreqs[kOutputCount] = {};
  int LowPassFreqs[kOutputCount] = {};
  int HighPassTypes[kOutputCount] = {};
  int LowPassTypes[kOutputCount] = {};
  int HighPassSlopes[kOutputCount] = {};
  int LowPassSlopes[kOutputCount] = {};
  int ShownHighPassFreqs[kOutputCount] = {};
  int ShownLowPassFreqs[kOutputCount] = {};
  // Levels as attenuation 0..60 dB (60 OFF), mute marks, phase bits.
  int OutputVolumes[kOutputCount] = {};
  int SavedVolumes[kOutputCount] = {};
  int MasterVolume = 0;
  int SavedMasterVolume = 0;
  int MuteBits = 0;
  int PhaseBits = 0;
  DelayShownIn DelayUnit = DelayShownIn::kMilliseconds;
  // Coupling, kept by the PC alone: link groups, bridged pairs (1 = bridged), four-output mode.
  int LinkMasks[kOutputCount] = {};
  int Bridge12 = 0;
  int Bridge34 = 0;
  int Bridge56 = 0;
  int Bridge78 = 0;
  int Bridge910 = 0;
  int Bridge1112 = 0;
  int FourOutputMode = 0;
  int CurrentChannel = 0;
  // Routing (bit i = input i feeds the output) and input mixing (attenuation per mix slot).
  int RouteMasks[kRouteMaskCount] = {};
  int MixLevels[kOutputCount][kMixSlotCount] = {};
  BYTE HiLevelMixOn = 0;
  int HiLevelMixVolume = 0;
  // InputSource as last shown.
  int ShownInputSource = kSourceHighLevel;
  // Copy of DeviceFlags bit 6, taken by the layout: the alternative input layout.
  BYTE AltInputLayout = 0;
};

struct ParameterModel : ModelTables {
  // 1 High Level, 2 AUX, 3 Bluetooth, 4 Analog BT/AUX2, 5 Optical, 6 AUX1&AUX2, 9 USB.
  std::atomic<int> InputSource{kSourceHighLevel};
  std::atomic<int> CurMode{0};
  std::atomic<int> SaveMode{0};
  std::atomic<DeviceModel> ModelCode{DeviceModel::kTwelve};
  // Bit 0 mute without high-level signal, bit 6 alternative input layout.
  std::atomic<BYTE> DeviceFlags{0};
  std::atomic<BYTE> NoSignalMute{0};
  std::array<SharedText<20>, kModeCount> ModeNames;
  std::array<SharedText<20>, kOutputCount> ChannelNames;
  SharedText<14> DeviceIdText;
  SharedText<11> MediaVersionText;
};

extern ParameterModel Model;

// Puts the whole model back into its state at program load (for tests).
void ResetModelToLoadState();

// The model's share of the main window's reset of all parameters: every delay step 0, levels,
// mute, phase and master 0, EQ and crossover at their defaults (view copies too), the default
// routing, the mix levels 0, HiLevelMixVolume 0 and CurrentChannel 0. Coupling, HiLevelMixOn,
// SavedMasterVolume, DelayUnit, RouteMasks 12..15 and the device information are kept. The
// caller refreshes the controls.
void ResetModelParameters();

// The model's share of the reset of every output's EQ: bands back to their defaults and every
// SavedBandGains 150; the view copies are kept. True when the selected output changed.
bool ResetModelEq();

// Writes RouteMasks 0..11 from ModelCode and AltInputLayout.
void SetDefaultRouteMasks();

// The bridged pairs CH1-CH2, CH3-CH4, ..., CH11-CH12, and the flag of pair p (0..5): Bridge12,
// Bridge34, Bridge56, Bridge78, Bridge910, Bridge1112 (a pair outside 0..5 reads the nearest).
constexpr int kBridgePairCount = 6;
int& BridgeFlagOf(int pair);

// The pair partner of an output and whether that pair is bridged (flag 1 or 2).
int BridgePartnerOf(int output);
bool IsBridged(int output);
