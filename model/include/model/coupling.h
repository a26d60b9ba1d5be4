// Which outputs an edit of one output reaches. The coupling (link groups, the four-output mode,
// the bridged pairs) belongs to the PC alone: the model holds it, the device never learns of it.
#pragma once

// The link group of an output: the first group j (0..11) whose LinkMasks entry holds its bit;
// -1 when no group holds it. Other groups that also hold the output play no part through it.
int LinkGroupOf(int output);

// The outputs that take a value just stored for output s, as a mask of bits 0..11 with s's bit
// set, by the first tier that applies: every member of s's link group; else CH1..CH4 when the
// four-output mode is on (FourOutputMode 1..4) and s is one of them; else both outputs of s's
// pair when it is bridged; else s alone. EQ, crossover, level and band bypass edits use it; an
// output outside 0..11 gives 0.
int CoupledOutputs(int s);
