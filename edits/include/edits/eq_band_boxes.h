// The box classes of the main window's EQ rows: one class, EqBandBox, made for each family
// (frequency, gain, Q) and band, and the table of the names the main window gives them: CEditFreN,
// CEditFreqGainN and CEditQN serve band N-1.
#pragma once

#include "edits/eq_freq_edit.h"
#include "edits/eq_gain_edit.h"
#include "edits/eq_q_edit.h"

// The box of one family (EqFreqEdit, EqGainEdit, EqQEdit) for band kBand (0..30).
template <typename Family, int kBand>
class EqBandBox : public Family {
 public:
  // Family's constructor is protected and needs a band number, so a box is made through this
  // class, whose constructor takes no argument and lets the main window declare its boxes plainly.
  // The number goes down to EqBandEdit, where it is held in a const member and stays fixed for the
  // life of the box. CEditFre3, for example, is EqBandBox<EqFreqEdit, 2>, so its Band() returns 2.
  // BoxOfBand in the main window counts places in the row from 0 and does not ask Band(), so the
  // boxes must stand in a row in band order, or navigation reaches another band's box.
  EqBandBox() : Family(kBand) {}
};

using CEditFre1 = EqBandBox<EqFreqEdit, 0>;
using CEditFre2 = EqBandBox<EqFreqEdit, 1>;
using CEditFre3 = EqBandBox<EqFreqEdit, 2>;
using CEditFre4 = EqBandBox<EqFreqEdit, 3>;
using CEditFre5 = EqBandBox<EqFreqEdit, 4>;
using CEditFre6 = EqBandBox<EqFreqEdit, 5>;
using CEditFre7 = EqBandBox<EqFreqEdit, 6>;
using CEditFre8 = EqBandBox<EqFreqEdit, 7>;
using CEditFre9 = EqBandBox<EqFreqEdit, 8>;
using CEditFre10 = EqBandBox<EqFreqEdit, 9>;
using CEditFre11 = EqBandBox<EqFreqEdit, 10>;
using CEditFre12 = EqBandBox<EqFreqEdit, 11>;
using CEditFre13 = EqBandBox<EqFreqEdit, 12>;
using CEditFre14 = EqBandBox<EqFreqEdit, 13>;
using CEditFre15 = EqBandBox<EqFreqEdit, 14>;
using CEditFre16 = EqBandBox<EqFreqEdit, 15>;
using CEditFre17 = EqBandBox<EqFreqEdit, 16>;
using CEditFre18 = EqBandBox<EqFreqEdit, 17>;
using CEditFre19 = EqBandBox<EqFreqEdit, 18>;
using CEditFre20 = EqBandBox<EqFreqEdit, 19>;
using CEditFre21 = EqBandBox<EqFreqEdit, 20>;
using CEditFre22 = EqBandBox<EqFreqEdit, 21>;
using CEditFre23 = EqBandBox<EqFreqEdit, 22>;
using CEditFre24 = EqBandBox<EqFreqEdit, 23>;
using CEditFre25 = EqBandBox<EqFreqEdit, 24>;
using CEditFre26 = EqBandBox<EqFreqEdit, 25>;
using CEditFre27 = EqBandBox<EqFreqEdit, 26>;
using CEditFre28 = EqBandBox<EqFreqEdit, 27>;
using CEditFre29 = EqBandBox<EqFreqEdit, 28>;
using CEditFre30 = EqBandBox<EqFreqEdit, 29>;
using CEditFre31 = EqBandBox<EqFreqEdit, 30>;

using CEditFreqGain1 = EqBandBox<EqGainEdit, 0>;
using CEditFreqGain2 = EqBandBox<EqGainEdit, 1>;
using CEditFreqGain3 = EqBandBox<EqGainEdit, 2>;
using CEditFreqGain4 = EqBandBox<EqGainEdit, 3>;
using CEditFreqGain5 = EqBandBox<EqGainEdit, 4>;
using CEditFreqGain6 = EqBandBox<EqGainEdit, 5>;
using CEditFreqGain7 = EqBandBox<EqGainEdit, 6>;
using CEditFreqGain8 = EqBandBox<EqGainEdit, 7>;
using CEditFreqGain9 = EqBandBox<EqGainEdit, 8>;
using CEditFreqGain10 = EqBandBox<EqGainEdit, 9>;
using CEditFreqGain11 = EqBandBox<EqGainEdit, 10>;
using CEditFreqGain12 = EqBandBox<EqGainEdit, 11>;
using CEditFreqGain13 = EqBandBox<EqGainEdit, 12>;
using CEditFreqGain14 = EqBandBox<EqGainEdit, 13>;
using CEditFreqGain15 = EqBandBox<EqGainEdit, 14>;
using CEditFreqGain16 = EqBandBox<EqGainEdit, 15>;
using CEditFreqGain17 = EqBandBox<EqGainEdit, 16>;
using CEditFreqGain18 = EqBandBox<EqGainEdit, 17>;
using CEditFreqGain19 = EqBandBox<EqGainEdit, 18>;
using CEditFreqGain20 = EqBandBox<EqGainEdit, 19>;
using CEditFreqGain21 = EqBandBox<EqGainEdit, 20>;
using CEditFreqGain22 = EqBandBox<EqGainEdit, 21>;
using CEditFreqGain23 = EqBandBox<EqGainEdit, 22>;
using CEditFreqGain24 = EqBandBox<EqGainEdit, 23>;
using CEditFreqGain25 = EqBandBox<EqGainEdit, 24>;
using CEditFreqGain26 = EqBandBox<EqGainEdit, 25>;
using CEditFreqGain27 = EqBandBox<EqGainEdit, 26>;
using CEditFreqGain28 = EqBandBox<EqGainEdit, 27>;
using CEditFreqGain29 = EqBandBox<EqGainEdit, 28>;
using CEditFreqGain30 = EqBandBox<EqGainEdit, 29>;
using CEditFreqGain31 = EqBandBox<EqGainEdit, 30>;

using CEditQ1 = EqBandBox<EqQEdit, 0>;
using CEditQ2 = EqBandBox<EqQEdit, 1>;
using CEditQ3 = EqBandBox<EqQEdit, 2>;
using CEditQ4 = EqBandBox<EqQEdit, 3>;
using CEditQ5 = EqBandBox<EqQEdit, 4>;
using CEditQ6 = EqBandBox<EqQEdit, 5>;
using CEditQ7 = EqBandBox<EqQEdit, 6>;
using CEditQ8 = EqBandBox<EqQEdit, 7>;
using CEditQ9 = EqBandBox<EqQEdit, 8>;
using CEditQ10 = EqBandBox<EqQEdit, 9>;
using CEditQ11 = EqBandBox<EqQEdit, 10>;
using CEditQ12 = EqBandBox<EqQEdit, 11>;
using CEditQ13 = EqBandBox<EqQEdit, 12>;
using CEditQ14 = EqBandBox<EqQEdit, 13>;
using CEditQ15 = EqBandBox<EqQEdit, 14>;
using CEditQ16 = EqBandBox<EqQEdit, 15>;
using CEditQ17 = EqBandBox<EqQEdit, 16>;
using CEditQ18 = EqBandBox<EqQEdit, 17>;
using CEditQ19 = EqBandBox<EqQEdit, 18>;
using CEditQ20 = EqBandBox<EqQEdit, 19>;
using CEditQ21 = EqBandBox<EqQEdit, 20>;
using CEditQ22 = EqBandBox<EqQEdit, 21>;
using CEditQ23 = EqBandBox<EqQEdit, 22>;
using CEditQ24 = EqBandBox<EqQEdit, 23>;
using CEditQ25 = EqBandBox<EqQEdit, 24>;
using CEditQ26 = EqBandBox<EqQEdit, 25>;
using CEditQ27 = EqBandBox<EqQEdit, 26>;
using CEditQ28 = EqBandBox<EqQEdit, 27>;
using CEditQ29 = EqBandBox<EqQEdit, 28>;
using CEditQ30 = EqBandBox<EqQEdit, 29>;
using CEditQ31 = EqBandBox<EqQEdit, 30>;
