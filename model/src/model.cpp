/*
 * Holds the one global parameter model, its resets and the bridge lookups. The load-state reset
 * replaces the tables and identity data, while the parameter reset sets levels, filters, delays
 * and routing to defaults and leaves the model code, links and bridges alone. Default routing
 * depends on ModelCode and AltInputLayout, so both must be set before SetDefaultRouteMasks or
 * ResetModelParameters runs.
 */
#include "model/model.h"

#include "model/delay_steps.h"

#include <algorithm>

ParameterModel Model;

const double QSteps[kQStepCount] = {
    0.10, 0.11, 0.12, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19, 0.20, 0.21, 0.22, 0.23, 0.24, 0.25,
    0.26, 0.27, 0.28, 0.29, 0.30, 0.32, 0.34, 0.36, 0.38, 0.40, 0.42, 0.44, 0.46, 0.48, 0.50, 0.54,
    0.58, 0.62, 0.66, 0.70, 0.74, 0.78, 0.82, 0.86, 0.90, 0.95, 1.00, 1.05, 1.10, 1.15, 1.20, 1.25,
    1.30, 1.35, 1.41, 1.45, 1.50, 1.56, 1.62, 1.68, 1.74, 1.80, 1.86, 1.92, 1.98, 2.04, 2.10, 2.18,
    2.26, 2.34, 2.42, 2.50, 2.58, 2.66, 2.74, 2.82, 2.90, 2.98, 3.06, 3.14, 3.22, 3.30, 3.38, 3.46,
    3.54, 3.62, 3.70, 3.82, 3.94, 4.06, 4.18, 4.32, 4.42, 4.54, 4.66, 4.78, 4.90, 5.2,  5.4,  5.6,
    5.8,  6.0,  6.2,  6.4,  6.6,  6.8,  7.0,  7.2,  7.4,  7.6,  7.8,  8.0,  8.5,  9.0,  9.5,  10.0};

// The table is ascending, so the first entry not below q is the nearest step upward: 1.42 gives
// index 51 (1.45). A q above 10.0 gives the last index.
int QIndexOf(double q) {
  for (int i = 0; i < kQStepCount; ++i) {
    if (!(QSteps[i] < q)) return i;
  }
  return kQStepCount - 1;
}

void ResetModelToLoadState() {
  // The cast limits the assignment to the ModelTables base, which takes the values of a fresh one;
  // the members after it are set one by one.
  static_cast<ModelTables&>(Model) = ModelTables{};
  Model.InputSource = kSourceHighLevel;
  Model.CurMode = 0;
  Model.SaveMode = 0;
  Model.ModelCode = DeviceModel::kTwelve;
  Model.DeviceFlags = 0;
  Model.NoSignalMute = 0;
  for (auto& name : Model.ModeNames) name.Clear();
  for (auto& name : Model.ChannelNames) name.Clear();
  Model.DeviceIdText.Clear();
  Model.MediaVersionText.Clear();
}

namespace {

void SetBandDefaults(int output, int band) {
  Model.SavedBandGains[output][band] = kGainCodeFlat;
  Model.BandGains[output][band] = kGainCodeFlat;
  Model.BandFreqs[output][band] = BandCenterFreqs[band];
  Model.BandQs[output][band] = kDefaultQ;
  Model.BandQIndex[output][band] = kDefaultQIndex;
}

}  // namespace

void ResetModelParameters() {
  for (int k = 0; k < kOutputCount; ++k) DelaySteps().SetDelayStep(k, 0);
  Model.HiLevelMixVolume = 0;
  Model.CurrentChannel = 0;
  for (int k = 0; k < kOutputCount; ++k) {
    Model.OutputVolumes[k] = 0;
    // The saved level is reset too, so a later unmute cannot bring back a level from before the
    // reset.
    Model.SavedVolumes[k] = 0;
  }
  Model.PhaseBits = 0;
  Model.MuteBits = 0;
  Model.MasterVolume = 0;
  for (int k = 0; k < kOutputCount; ++k) {
    for (int b = 0; b < kBandCount; ++b) {
      SetBandDefaults(k, b);
      Model.ShownBandGains[k][b] = kGainCodeFlat;
      Model.ShownBandFreqs[k][b] = BandCenterFreqs[b];
      Model.ShownBandQs[k][b] = kDefaultQ;
    }
    // With both slopes off the corner frequencies still get defined values, at the two ends of the
    // range.
    Model.HighPassSlopes[k] = kSlopeOff;
    Model.LowPassSlopes[k] = kSlopeOff;
    Model.HighPassTypes[k] = 0;
    Model.LowPassTypes[k] = 0;
    Model.HighPassFreqs[k] = kMinFreq;
    Model.ShownHighPassFreqs[k] = kMinFreq;
    Model.LowPassFreqs[k] = kMaxFreq;
    Model.ShownLowPassFreqs[k] = kMaxFreq;
  }
  SetDefaultRouteMasks();
  for (auto& row : Model.MixLevels) {
    for (int& level : row) level = 0;
  }
}

// Resets the bands of every output, but the result tells only whether the selected output's bands
// differed from the defaults. With no valid selection the reset still happens and the result is
// false.
bool ResetModelEq() {
  const int c = Model.CurrentChannel;
  bool changed = false;
  for (int b = 0; b < kBandCount; ++b) {
    if (c >= 0 && c < kOutputCount) {
      // This comparison has to come before the loop below, which overwrites the values it looks
      // at.
      changed = changed || Model.BandGains[c][b] != kGainCodeFlat ||
                Model.BandFreqs[c][b] != BandCenterFreqs[b] || Model.BandQs[c][b] != kDefaultQ;
    }
    for (int k = 0; k < kOutputCount; ++k) SetBandDefaults(k, b);
  }
  return changed;
}

void SetDefaultRouteMasks() {
  // Outputs 2..11 by model; outputs 0 and 1 always take 0x0541 and 0x0A82.
  static constexpr int kTwelve[10] = {0x4504, 0x8A08, 0x0550, 0x0AA0, 0x5500,
                                      0xAA00, 0x0541, 0x0A82, 0x4504, 0x8A08};
  // A zero entry gives that output an empty route mask; the shorter tables end in zeros so that
  // all twelve masks are written.
  static constexpr int kTen[10] = {0x4504, 0x8A08, 0x0550, 0x0AA0, 0x5500, 0xAA00, 0x0541, 0x0A82, 0, 0};
  static constexpr int kEight[10] = {0x4504, 0x8A08, 0x0550, 0x0AA0, 0x4501, 0x8A02, 0, 0, 0, 0};
  static constexpr int kSix[10] = {0x4504, 0x8A08, 0x0541, 0x0A82, 0, 0, 0, 0, 0, 0};
  static constexpr int kSixAlt[10] = {0x0544, 0x0A88, 0x0541, 0x0A82, 0, 0, 0, 0, 0, 0};
  const int* rest = kTwelve;
  switch (Model.ModelCode.load()) {
    case DeviceModel::kSix:
      rest = Model.AltInputLayout == 1 ? kSixAlt : kSix;
      break;
    case DeviceModel::kEight:
      rest = kEight;
      break;
    case DeviceModel::kTen:
      rest = kTen;
      break;
    default:
      break;
  }
  Model.RouteMasks[0] = 0x0541;
  Model.RouteMasks[1] = 0x0A82;
  // The tables start at output 2, hence the shift: output 5 takes rest[3].
  for (int k = 2; k < kOutputCount; ++k) Model.RouteMasks[k] = rest[k - 2];
}

int BridgePartnerOf(int output) {
  // Flipping the lowest bit swaps the two of a pair: 4 gives 5 and 5 gives 4. The range is not
  // checked here.
  return output ^ 1;
}

// The reference leads into Model, so writing to it changes the flag. A pair outside the range is
// clamped to the first or last pair.
int& BridgeFlagOf(int pair) {
  int* const flags[kBridgePairCount] = {&Model.Bridge12, &Model.Bridge34,  &Model.Bridge56,
                                        &Model.Bridge78, &Model.Bridge910, &Model.Bridge1112};
  return *flags[std::clamp(pair, 0, kBridgePairCount - 1)];
}

bool IsBridged(int output) {
  // Without this check the clamp in BridgeFlagOf would answer for the first or last pair.
  if (output < 0 || output >= kOutputCount) return false;
  const int flag = BridgeFlagOf(output / 2);
  return flag == 1 || flag == 2;
}
