/*
 * Computes a value for each output, band, mix slot and route mask from its index, so a field
 * stored under the wrong index tends to show in a comparison. Nothing is read from the earlier
 * state, and a second call gives the same result.
 */
#include "fixed_state.h"

#include "model/delay_steps.h"
#include "model/model.h"

namespace presets_test {

void SetFixedState() {
  for (int k = 0; k < kOutputCount; ++k) {
    DelaySteps().SetDelayStep(k, 37 * k + 11);
    // Output 3 is OFF and marked muted.
    Model.OutputVolumes[k] = k == 3 ? kLevelOff : 5 * k + 3;
    for (int b = 0; b < kBandCount; ++b) {
      const int n = kBandCount * k + b;
      Model.BandFreqs[k][b] = 21 + n * 47 % 19979;
      // Where the formula lands on the flat gain or the default Q, another value is taken, so no
      // band keeps a default.
      Model.BandGains[k][b] = n * 7 % kGainCodeMax == kGainCodeFlat ? 151 : n * 7 % kGainCodeMax;
      const int q = n % kQStepCount == kDefaultQIndex ? kDefaultQIndex + 1 : n % kQStepCount;
      Model.BandQs[k][b] = QSteps[q];
      Model.BandQIndex[k][b] = q;
    }
    Model.HighPassTypes[k] = 1;
    Model.HighPassFreqs[k] = 30 + 10 * k;
    Model.HighPassSlopes[k] = k % 7;
    Model.LowPassTypes[k] = 1;
    Model.LowPassFreqs[k] = 15000 - 100 * k;
    Model.LowPassSlopes[k] = (k + 3) % 7;
    for (int s = 0; s < kMixSlotCount; ++s) Model.MixLevels[k][s] = (kMixSlotCount * k + s) % 61;
  }
  Model.PhaseBits = 0b1010'0101'1010;
  Model.MuteBits = MuteBitOf(3);
  Model.MasterVolume = 17;
  // The index also goes into the bits from 16 up: j = 0 gives 0x10541, j = 1 gives 0x20A82.
  for (int j = 0; j < kRouteMaskCount; ++j) Model.RouteMasks[j] = (0x0541 * (j + 1)) ^ ((j + 1) << 16);
  Model.HiLevelMixOn = 1;
  Model.HiLevelMixVolume = 23;
}

}  // namespace presets_test
