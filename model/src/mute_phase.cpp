/*
 * Keeps level, saved level and mute bit of an output in step when it is muted, follows its link
 * group or takes a fader level; the master has the same trio. MuteFollowers only computes a mask
 * and changes nothing, whereas the other functions write to Model directly. Outputs out of range
 * are ignored with an empty result.
 */
#include "model/mute_phase.h"

#include "model/coupling.h"
#include "model/model.h"

namespace {
constexpr int kFourOutputs = 0x00F;
}  // namespace

int MuteFollowers(int k) {
  if (k < 0 || k >= kOutputCount) return 0;
  const bool fourOutputs = Model.FourOutputMode >= 1 && Model.FourOutputMode <= 4 && k < 4;
  int followers = 0;
  if (IsBridged(k) || fourOutputs) followers |= 1 << BridgePartnerOf(k);
  if (fourOutputs) followers |= kFourOutputs;
  // In the four-output mode k = 0 gives 0x00E; for k = 5 in a bridged pair the result is 0x010.
  return followers & ~(1 << k);
}

void MuteOutput(int k, bool mute) {
  if (k < 0 || k >= kOutputCount) return;
  if (mute) {
    Model.MuteBits |= MuteBitOf(k);
    // The level must be saved before the next line overwrites it, or the unmute would bring back
    // 60.
    Model.SavedVolumes[k] = Model.OutputVolumes[k];
    Model.OutputVolumes[k] = kLevelOff;
  } else {
    Model.MuteBits &= ~MuteBitOf(k);
    Model.OutputVolumes[k] = Model.SavedVolumes[k];
  }
}

std::optional<int> MuteLinkGroupMembers(int k, bool mute) {
  const int group = LinkGroupOf(k);
  if (group < 0) return std::nullopt;
  int members = 0;
  for (int m = 0; m < kOutputCount; ++m) {
    if (m == k || (Model.LinkMasks[group] & (1 << m)) == 0) continue;
    if (mute) {
      Model.SavedVolumes[m] = Model.OutputVolumes[m];
      Model.OutputVolumes[m] = kLevelOff;
    } else {
      Model.OutputVolumes[m] = Model.SavedVolumes[m];
    }
    // Testing the level instead of the mute argument matters on an unmute: a member whose saved
    // level is itself 60 stays marked.
    if (Model.OutputVolumes[m] == kLevelOff) {
      Model.MuteBits |= MuteBitOf(m);
    } else {
      Model.MuteBits &= ~MuteBitOf(m);
    }
    members |= 1 << m;
  }
  return members;
}

FaderReach SetFaderLevel(int k, int level) {
  FaderReach reach;
  if (k < 0 || k >= kOutputCount) return reach;
  // Read before the loop, which may clear this very bit when it reaches k.
  const bool wasMarked = (Model.MuteBits & MuteBitOf(k)) != 0;
  reach.Reached = CoupledOutputs(k);
  // An unlinked, unmarked output moved to 20 leaves all mute bits alone; moved to 60, it marks
  // every output it reaches.
  const bool marks = level == kLevelOff || LinkGroupOf(k) >= 0 || wasMarked;
  for (int m = 0; m < kOutputCount; ++m) {
    if ((reach.Reached & 1 << m) == 0) continue;
    Model.OutputVolumes[m] = level;
    if (!marks) continue;
    if (level == kLevelOff) {
      Model.MuteBits |= MuteBitOf(m);
    } else {
      Model.MuteBits &= ~MuteBitOf(m);
    }
    reach.Marked |= 1 << m;
  }
  return reach;
}

void MuteMaster(bool mute) {
  constexpr int kBit = 1 << kMasterMuteBit;
  if (mute) {
    Model.MuteBits |= kBit;
    Model.SavedMasterVolume = Model.MasterVolume;
    Model.MasterVolume = kLevelOff;
  } else {
    Model.MuteBits &= ~kBit;
    Model.MasterVolume = Model.SavedMasterVolume;
  }
}

std::optional<bool> MarkMasterFromLevel() {
  constexpr int kBit = 1 << kMasterMuteBit;
  if (Model.MasterVolume == kLevelOff) {
    Model.MuteBits |= kBit;
    return true;
  }
  // A clear bit at a level below 60 needs no write, and the empty result tells the caller to leave
  // the button as it is.
  if ((Model.MuteBits & kBit) == 0) return std::nullopt;
  Model.MuteBits &= ~kBit;
  return false;
}

int SetPhaseBit(int k, bool inverted) {
  if (k < 0 || k >= kOutputCount) return 0;
  // The whole pair gets the same phase value, whatever the partner's bit was before.
  const int written = IsBridged(k) ? 1 << k | 1 << BridgePartnerOf(k) : 1 << k;
  if (inverted) {
    Model.PhaseBits |= written;
  } else {
    Model.PhaseBits &= ~written;
  }
  return written;
}
