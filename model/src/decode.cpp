/*
 * Turns the two device byte images into model values, the reverse of the Pack functions.
 * DecodeParamImage limits levels, bands and filters to the ranges the model uses and derives the
 * mute bits from the levels, since the image carries no mute of its own. DecodeSystemBlock
 * compares route masks and the mix switch with the model before storing them, so the caller learns
 * what changed.
 */
#include "model/decode.h"

#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"

#include <algorithm>

namespace {

// High byte first: bytes 0x03 and 0xE8 give 1000.
int Word(int offset) {
  return ParamImage[offset] << 8 | ParamImage[offset + 1];
}

int Freq(int offset) {
  return std::clamp(Word(offset), kMinFreq, kMaxFreq);
}

void DecodeOutputLevel(int k, int byte) {
  if ((byte & kLevelPhaseBit) != 0) {
    Model.PhaseBits |= 1 << k;
  } else {
    Model.PhaseBits &= ~(1 << k);
  }
  // Level bits above 60 count as 60, so such an output is marked muted as well.
  const int level = std::min<int>(byte & kLevelMask, kLevelOff);
  Model.OutputVolumes[k] = level;
  if (level == kLevelOff) {
    Model.MuteBits |= MuteBitOf(k);
  } else {
    Model.MuteBits &= ~MuteBitOf(k);
  }
}

void DecodeOutputFilters(int k, const OutputFields& f) {
  for (int b = 0; b < kBandCount; ++b) {
    Model.BandFreqs[k][b] = Freq(f.Freqs + 2 * b);
    Model.BandGains[k][b] = std::min(Word(f.Gains + 2 * b), kGainCodeMax);
    // The word holds Q x 100: 141 gives 1.41, whose index is 50 in QSteps.
    const double q = std::clamp(Word(f.Qs + 2 * b) / 100.0, kMinQ, kMaxQ);
    Model.BandQs[k][b] = q;
    Model.BandQIndex[k][b] = QIndexOf(q);
  }
  Model.HighPassTypes[k] = std::min<int>(ParamImage[f.HighPassType], kMaxFilterType);
  Model.HighPassFreqs[k] = Freq(f.HighPassFreq);
  Model.HighPassSlopes[k] = std::min<int>(ParamImage[f.HighPassSlope], kSlopeOff);
  Model.LowPassTypes[k] = std::min<int>(ParamImage[f.LowPassType], kMaxFilterType);
  Model.LowPassFreqs[k] = Freq(f.LowPassFreq);
  Model.LowPassSlopes[k] = std::min<int>(ParamImage[f.LowPassSlope], kSlopeOff);
}

}  // namespace

void DecodeParamImage() {
  for (int k = 0; k < kOutputCount; ++k) DelaySteps().SetDelayStep(k, Word(OutputFieldsOf(k).Delay));
  for (int k = 0; k < kOutputCount; ++k) DecodeOutputLevel(k, ParamImage[OutputFieldsOf(k).Level]);
  const int master = std::min<int>(ParamImage[kMasterVolumeOffset], kLevelOff);
  Model.MasterVolume = master;
  if (master == kLevelOff) {
    Model.MuteBits |= 1 << kMasterMuteBit;
  } else {
    Model.MuteBits &= ~(1 << kMasterMuteBit);
  }
  for (int k = 0; k < kOutputCount; ++k) DecodeOutputFilters(k, OutputFieldsOf(k));
}

SystemBlockChanges DecodeSystemBlock() {
  SystemBlockChanges changes;
  for (int k = 0; k < kOutputCount; ++k) {
    // Three bytes, highest first: 0x00, 0x45, 0x04 give 0x004504.
    const int at = RouteMaskOffset(k);
    const int mask = SystemBlock[at] << 16 | SystemBlock[at + 1] << 8 | SystemBlock[at + 2];
    if (mask != Model.RouteMasks[k]) {
      Model.RouteMasks[k] = mask;
      changes.RouteRows |= 1 << k;
    }
  }
  const BYTE mix = SystemBlock[kHiLevelMixOffset];
  const BYTE on = (mix & kHiLevelMixOnBit) != 0 ? 1 : 0;
  if (on != Model.HiLevelMixOn) {
    Model.HiLevelMixOn = on;
    changes.HiLevelMixSwitched = true;
  }
  // Neither this level nor the mix levels below are compared, so a change in them is not reported.
  Model.HiLevelMixVolume = mix & kLevelMask;
  for (int k = 0; k < kOutputCount; ++k) {
    for (int s = 0; s < kMixSlotCount; ++s) Model.MixLevels[k][s] = SystemBlock[MixLevelOffset(k, s)];
  }
  return changes;
}
