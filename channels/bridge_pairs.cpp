/*
 * Makes the second output of a pair follow the first, where pair p is outputs 2p and 2p + 1. A
 * pair out of range changes nothing and gives false or 0 where there is a result.
 */
#include "channels/bridge_pairs.h"

#include "model/delay_steps.h"
#include "model/model.h"

#include <algorithm>

bool FlipBridgeFlag(int pair) {
  if (pair < 0 || pair >= kBridgePairCount) return false;
  int& flag = BridgeFlagOf(pair);
  flag = flag == 0 ? 1 : 0;
  return flag == 1;
}

void CopyBridgeLevel(int pair, int firstLevel) {
  if (pair < 0 || pair >= kBridgePairCount) return;
  const int a = 2 * pair;
  const int b = a + 1;
  Model.OutputVolumes[a] = firstLevel;
  Model.OutputVolumes[b] = firstLevel;
  // Only the second output's mute bit follows the level; the first one's is left as it was.
  if (firstLevel == kLevelOff) {
    Model.MuteBits |= MuteBitOf(b);
  } else {
    Model.MuteBits &= ~MuteBitOf(b);
  }
}

int CopyBridgeSettings(int pair) {
  if (pair < 0 || pair >= kBridgePairCount) return 0;
  const int a = 2 * pair;
  const int b = a + 1;
  // The shown frequency is copied only along with a stored one that differs.
  if (Model.HighPassFreqs[b] != Model.HighPassFreqs[a]) {
    Model.HighPassFreqs[b] = Model.HighPassFreqs[a];
    Model.ShownHighPassFreqs[b] = Model.ShownHighPassFreqs[a];
  }
  Model.HighPassTypes[b] = Model.HighPassTypes[a];
  Model.HighPassSlopes[b] = Model.HighPassSlopes[a];
  if (Model.LowPassFreqs[b] != Model.LowPassFreqs[a]) {
    Model.LowPassFreqs[b] = Model.LowPassFreqs[a];
    Model.ShownLowPassFreqs[b] = Model.ShownLowPassFreqs[a];
  }
  Model.LowPassTypes[b] = Model.LowPassTypes[a];
  Model.LowPassSlopes[b] = Model.LowPassSlopes[a];

  // For pair 1 with only bit 2 set, 0x4 becomes 0xC.
  Model.PhaseBits = (Model.PhaseBits & ~(1 << b)) | ((Model.PhaseBits >> a & 1) << b);

  // Taken before the copy, which makes the two masks equal: 0x3 against 0x1 gives 0x2, the routes
  // that differ.
  const int routeChanged = (Model.RouteMasks[a] ^ Model.RouteMasks[b]) & 0xFFFF;
  Model.RouteMasks[b] = Model.RouteMasks[a];

  const int step = DelaySteps().GetDelayStep(a);
  if (DelaySteps().GetDelayStep(b) != step) DelaySteps().SetDelayStep(b, step);

  Model.CurrentChannel = a;

  std::copy_n(Model.BandGains[a], kBandCount, Model.BandGains[b]);
  std::copy_n(Model.ShownBandGains[a], kBandCount, Model.ShownBandGains[b]);
  std::copy_n(Model.BandFreqs[a], kBandCount, Model.BandFreqs[b]);
  std::copy_n(Model.ShownBandFreqs[a], kBandCount, Model.ShownBandFreqs[b]);
  std::copy_n(Model.BandQs[a], kBandCount, Model.BandQs[b]);
  std::copy_n(Model.ShownBandQs[a], kBandCount, Model.ShownBandQs[b]);
  return routeChanged;
}
