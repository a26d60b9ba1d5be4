// An output's level set from outside its own controls (a preset file, a device read).
#pragma once

class CSliderCtrl;

// A level of 0..60 goes into OutputVolumes of the output (0..11) and onto its slider, which is
// repainted; any other level, or output, changes nothing.
void SetChannelLevel(int output, int level, CSliderCtrl* slider);
