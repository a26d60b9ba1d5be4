// The copies that follow an edit of the selected output (CurrentChannel): each reads one value
// of it and writes it into the same field of every output that CoupledOutputs picks. They change
// the model alone: no view copy (ShownBandGains and its kin), no control; the curve view picks
// the change up on its next sync tick.
#pragma once

// BandFreqs, BandGains or BandQs of the band (0..30); another band does nothing.
void LinkBandFreq(int band);
void LinkBandGain(int band);
void LinkBandQ(int band);
// HighPassFreqs or LowPassFreqs.
void LinkHighPassFreq();
void LinkLowPassFreq();
