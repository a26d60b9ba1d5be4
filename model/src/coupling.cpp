/*
 * Resolves which outputs share a setting with a given one: a link group wins outright, then the
 * four-output mode for outputs 0..3, then a bridged pair, and otherwise the output's own bit
 * alone.
 */
#include "model/coupling.h"

#include "model/model.h"

namespace {
constexpr int kFourOutputs = 0x00F;
}  // namespace

int LinkGroupOf(int output) {
  if (output < 0 || output >= kOutputCount) return -1;
  for (int j = 0; j < kOutputCount; ++j) {
    if ((Model.LinkMasks[j] & (1 << output)) != 0) return j;
  }
  return -1;
}

int CoupledOutputs(int s) {
  if (s < 0 || s >= kOutputCount) return 0;
  const int group = LinkGroupOf(s);
  if (group >= 0) return Model.LinkMasks[group] & kEveryOutputMask;
  if (Model.FourOutputMode >= 1 && Model.FourOutputMode <= 4 && s < 4) return kFourOutputs;
  if (IsBridged(s)) return 1 << s | 1 << BridgePartnerOf(s);
  return 1 << s;
}
