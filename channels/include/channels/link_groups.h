// Link groups: LinkMasks entry j is group j, owned by output j, which the user builds with the
// link buttons while output j is selected. An output takes part through its first group only
// (LinkGroupOf). The main window repaints what these report; they change the model alone.
#pragma once

struct LinkToggle {
  // Outputs whose link buttons show another group now.
  int RepaintMask = 0;
  // The group whose owner's settings go to its members (CopyLinkGroupSettings), or -1.
  int CopyGroup = -1;
};

// The link button of output k (0..11): its owner dissolves its group; another member leaves
// it; an output in no group joins the selected output's group, or the selected output starts
// its own group holding k (the selected output's empty entry comes before any later group that
// holds it as a member).
LinkToggle ToggleLinkGroupMember(int output);

// Every member of group j other than its owner j takes the owner's crossover (view copies of
// the cut-offs too), level, mute marking by that level (60 muted) and all EQ tables with their
// view copies. Phase, delay, routing, mix levels, SavedVolumes, SavedBandGains, BandQIndex and
// names stay. The mask of the members that took the settings.
int CopyLinkGroupSettings(int j);
