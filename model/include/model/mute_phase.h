// Mute and phase of the outputs in the model, and the mute marks that follow a level. A muted
// output has level 60 (OFF) and its bit in MuteBits; its level before the mute waits in
// SavedVolumes. The phase bit of output k is bit k of PhaseBits (180 degrees). Link groups carry
// a mute, never a phase.
#pragma once

#include <optional>

// The outputs (a mask, k's own bit clear) that follow a mute click on output k (0..11) when k is
// in no link group: for CH1..CH4 the bridge partner when the pair is bridged or the four-output
// mode is on, and in that mode the other pair of CH1..CH4 too; for CH5..CH12 the bridge partner
// when the pair is bridged.
int MuteFollowers(int k);

// Mute: the level is saved and becomes 60, the bit is set. Unmute: the saved level comes back,
// the bit is cleared. Output k is 0..11.
void MuteOutput(int k, bool mute);

// A mute (true) or unmute of output k reaches the other members of k's link group (LinkGroupOf):
// a mute saves each member's level and sets it to 60, an unmute brings the saved level back, and
// each member's mute bit then follows its level (set at 60, else cleared). k itself is left alone.
// The members it changed, as a mask; nothing when k is in no link group.
std::optional<int> MuteLinkGroupMembers(int k, bool mute);

// The outputs a fader's level reaches and their marks: level (0..60), just set on output k's
// fader, becomes the level of every output coupled with k (CoupledOutputs). Their mute bits then
// follow it, each set exactly when the level is 60, where k is in a link group, the level is 60
// or k was marked before; elsewhere the bits stay.
struct FaderReach {
  int Reached = 0;  // the outputs that took the level, k included
  int Marked = 0;   // those whose mute bit was written
};
FaderReach SetFaderLevel(int k, int level);

// The master's mute: a mute sets its bit, saves MasterVolume and sets it to 60; an unmute clears
// the bit and brings the saved level back.
void MuteMaster(bool mute);

// The master's mute bit follows MasterVolume: set at 60, and at any other level cleared when it
// was set. The marking the master mute button is to show (true muted) when the bit was written;
// nothing when it was clear and stays clear.
std::optional<bool> MarkMasterFromLevel();

// Output k's phase bit, and its bridged partner's with it; the mask of the outputs whose bit was
// written.
int SetPhaseBit(int k, bool inverted);
