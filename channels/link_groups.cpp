/*
 * Edits the link masks for a button click and copies an owner's settings to its members.
 * ToggleLinkGroupMember copies no settings itself: it names the group in CopyGroup for
 * CopyLinkGroupSettings. Bit k of a mask stands for output k.
 */
#include "channels/link_groups.h"

#include "model/coupling.h"
#include "model/model.h"

#include <algorithm>

LinkToggle ToggleLinkGroupMember(int output) {
  LinkToggle result;
  if (output < 0 || output >= kOutputCount) return result;
  const int bit = 1 << output;
  const int group = LinkGroupOf(output);
  if (group == output) {
    for (int m = 0; m < kOutputCount; ++m) {
      if ((Model.LinkMasks[group] & (1 << m)) == 0) continue;
      Model.LinkMasks[group] &= ~(1 << m);
      // Collected while the bits are being cleared, since the emptied entry no longer tells who
      // belonged to the group.
      result.RepaintMask |= 1 << m;
    }
    Model.LinkMasks[group] = 0;
    return result;
  }
  if (group >= 0) {
    Model.LinkMasks[group] &= ~bit;
    return result;
  }
  const int s = Model.CurrentChannel;
  if (s < 0 || s >= kOutputCount) return result;
  // The lowest matching entry wins. With s = 3 and entry 3 empty, a group 1 holding output 3 is
  // joined, but a group 5 holding it is not reached, because a new group starts at 3.
  for (int j = 0; j < kOutputCount; ++j) {
    if (Model.LinkMasks[j] != 0 && (Model.LinkMasks[j] & (1 << s)) != 0) {
      Model.LinkMasks[j] |= bit;
      result.CopyGroup = j;
      return result;
    }
    if (Model.LinkMasks[j] == 0 && j == s) {
      Model.LinkMasks[j] = bit | 1 << s;
      result.RepaintMask = 1 << s;
      result.CopyGroup = j;
      return result;
    }
  }
  return result;
}

int CopyLinkGroupSettings(int j) {
  if (j < 0 || j >= kOutputCount) return 0;
  // The owner is left out, as it is the source: for j = 0 a mask of 0x0B leaves 0x0A, outputs 1
  // and 3.
  const int members = Model.LinkMasks[j] & ~(1 << j) & kEveryOutputMask;
  for (int c = 0; c < kOutputCount; ++c) {
    if ((members & (1 << c)) == 0) continue;
    Model.HighPassFreqs[c] = Model.HighPassFreqs[j];
    Model.ShownHighPassFreqs[c] = Model.ShownHighPassFreqs[j];
    Model.HighPassTypes[c] = Model.HighPassTypes[j];
    Model.HighPassSlopes[c] = Model.HighPassSlopes[j];
    Model.LowPassFreqs[c] = Model.LowPassFreqs[j];
    Model.ShownLowPassFreqs[c] = Model.ShownLowPassFreqs[j];
    Model.LowPassTypes[c] = Model.LowPassTypes[j];
    Model.LowPassSlopes[c] = Model.LowPassSlopes[j];
    Model.OutputVolumes[c] = Model.OutputVolumes[j];
    if (Model.OutputVolumes[c] == kLevelOff) {
      Model.MuteBits |= MuteBitOf(c);
    } else {
      Model.MuteBits &= ~MuteBitOf(c);
    }
    std::copy_n(Model.BandGains[j], kBandCount, Model.BandGains[c]);
    std::copy_n(Model.ShownBandGains[j], kBandCount, Model.ShownBandGains[c]);
    std::copy_n(Model.BandFreqs[j], kBandCount, Model.BandFreqs[c]);
    std::copy_n(Model.ShownBandFreqs[j], kBandCount, Model.ShownBandFreqs[c]);
    std::copy_n(Model.BandQs[j], kBandCount, Model.BandQs[c]);
    std::copy_n(Model.ShownBandQs[j], kBandCount, Model.ShownBandQs[c]);
  }
  return members;
}
