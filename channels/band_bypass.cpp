/*
 * Flattens band gains and brings them back, keeping the old codes in the saved gains, which both
 * toggles share. For the one-band toggle, BandBypassReach picks the outputs to switch and the one
 * whose code decides the direction for all of them.
 */
#include "channels/band_bypass.h"

#include "model/coupling.h"
#include "model/model.h"

namespace {

// The pairs whose bypass follows their first output's code; the later pairs follow the second.
constexpr int kPairsDecidedByFirst = 2;

}  // namespace

BypassReach BandBypassReach(int s) {
  BypassReach reach;
  reach.Switched = CoupledOutputs(s);
  if (reach.Switched == 0) return reach;
  reach.Deciding = s;
  if (LinkGroupOf(s) >= 0) return reach;
  if (Model.FourOutputMode >= 1 && Model.FourOutputMode <= 4 && s < 4) {
    reach.Deciding = 0;
  } else if (IsBridged(s)) {
    const int pair = s / 2;
    // Pairs 0 and 1 give outputs 0 and 2; pairs 2 and 3 give 5 and 7.
    reach.Deciding = pair < kPairsDecidedByFirst ? 2 * pair : 2 * pair + 1;
  }
  return reach;
}

void ToggleBandBypassOfSelected(int band) {
  if (band < 0 || band >= kBandCount) return;
  const BypassReach reach = BandBypassReach(Model.CurrentChannel);
  if (reach.Deciding < 0) return;
  // Read once before the loop, which may overwrite the deciding gain itself.
  const bool restore = Model.BandGains[reach.Deciding][band] == kGainCodeFlat;
  for (int o = 0; o < kOutputCount; ++o) {
    if ((reach.Switched & (1 << o)) == 0) continue;
    if (restore) {
      Model.BandGains[o][band] = Model.SavedBandGains[o][band];
    } else {
      Model.SavedBandGains[o][band] = Model.BandGains[o][band];
      Model.BandGains[o][band] = kGainCodeFlat;
    }
  }
}

// One gain off flat anywhere flattens them all; only when all are flat do the saved ones return.
void ToggleAllGainsFlat() {
  bool anyNotFlat = false;
  for (const auto& gains : Model.BandGains) {
    for (const int code : gains) anyNotFlat = anyNotFlat || code != kGainCodeFlat;
  }
  for (int o = 0; o < kOutputCount; ++o) {
    for (int b = 0; b < kBandCount; ++b) {
      if (anyNotFlat) {
        Model.SavedBandGains[o][b] = Model.BandGains[o][b];
        Model.BandGains[o][b] = kGainCodeFlat;
      } else {
        Model.BandGains[o][b] = Model.SavedBandGains[o][b];
      }
    }
  }
}
