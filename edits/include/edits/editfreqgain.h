// The gain boxes of the main window's EQ row, one class per band: CEditFreqGainN serves band N-1.
#pragma once

#include "edits/eq_gain_edit.h"

// Gives every band's gain box a type of its own, again with nothing but the band index fixed in
// the constructor. EqGainEdit uses that index to find the gain code of the selected channel, to
// link it to the coupled channels and to position the slider. The index also steers the focus:
// Left and Right count from it, and Page Up and Page Down keep it while changing the row.
class CEditFreqGain1 : public EqGainEdit {
 public:
  // Index 0 is the left end of the row: with 31 bands, Left goes to (0 + 30) % 31 = 30, the box of
  // CEditFreqGain31.
  CEditFreqGain1() : EqGainEdit(0) {}
};
class CEditFreqGain2 : public EqGainEdit {
 public:
  CEditFreqGain2() : EqGainEdit(1) {}
};
class CEditFreqGain3 : public EqGainEdit {
 public:
  CEditFreqGain3() : EqGainEdit(2) {}
};
class CEditFreqGain4 : public EqGainEdit {
 public:
  CEditFreqGain4() : EqGainEdit(3) {}
};
class CEditFreqGain5 : public EqGainEdit {
 public:
  CEditFreqGain5() : EqGainEdit(4) {}
};
class CEditFreqGain6 : public EqGainEdit {
 public:
  CEditFreqGain6() : EqGainEdit(5) {}
};
class CEditFreqGain7 : public EqGainEdit {
 public:
  CEditFreqGain7() : EqGainEdit(6) {}
};
class CEditFreqGain8 : public EqGainEdit {
 public:
  // The slider attached to a box has to belong to the same band, since MoveSlider sets it from the
  // code at this index; here that is BandGains[channel][7].
  CEditFreqGain8() : EqGainEdit(7) {}
};
class CEditFreqGain9 : public EqGainEdit {
 public:
  CEditFreqGain9() : EqGainEdit(8) {}
};
class CEditFreqGain10 : public EqGainEdit {
 public:
  CEditFreqGain10() : EqGainEdit(9) {}
};
class CEditFreqGain11 : public EqGainEdit {
 public:
  CEditFreqGain11() : EqGainEdit(10) {}
};
class CEditFreqGain12 : public EqGainEdit {
 public:
  CEditFreqGain12() : EqGainEdit(11) {}
};
class CEditFreqGain13 : public EqGainEdit {
 public:
  CEditFreqGain13() : EqGainEdit(12) {}
};
class CEditFreqGain14 : public EqGainEdit {
 public:
  CEditFreqGain14() : EqGainEdit(13) {}
};
class CEditFreqGain15 : public EqGainEdit {
 public:
  CEditFreqGain15() : EqGainEdit(14) {}
};
class CEditFreqGain16 : public EqGainEdit {
 public:
  // Each index may appear only once in the row, or two boxes would edit the same code and one band
  // would have no box.
  CEditFreqGain16() : EqGainEdit(15) {}
};
class CEditFreqGain17 : public EqGainEdit {
 public:
  CEditFreqGain17() : EqGainEdit(16) {}
};
class CEditFreqGain18 : public EqGainEdit {
 public:
  CEditFreqGain18() : EqGainEdit(17) {}
};
class CEditFreqGain19 : public EqGainEdit {
 public:
  CEditFreqGain19() : EqGainEdit(18) {}
};
class CEditFreqGain20 : public EqGainEdit {
 public:
  CEditFreqGain20() : EqGainEdit(19) {}
};
class CEditFreqGain21 : public EqGainEdit {
 public:
  CEditFreqGain21() : EqGainEdit(20) {}
};
class CEditFreqGain22 : public EqGainEdit {
 public:
  CEditFreqGain22() : EqGainEdit(21) {}
};
class CEditFreqGain23 : public EqGainEdit {
 public:
  CEditFreqGain23() : EqGainEdit(22) {}
};
class CEditFreqGain24 : public EqGainEdit {
 public:
  CEditFreqGain24() : EqGainEdit(23) {}
};
class CEditFreqGain25 : public EqGainEdit {
 public:
  CEditFreqGain25() : EqGainEdit(24) {}
};
class CEditFreqGain26 : public EqGainEdit {
 public:
  CEditFreqGain26() : EqGainEdit(25) {}
};
class CEditFreqGain27 : public EqGainEdit {
 public:
  CEditFreqGain27() : EqGainEdit(26) {}
};
class CEditFreqGain28 : public EqGainEdit {
 public:
  CEditFreqGain28() : EqGainEdit(27) {}
};
class CEditFreqGain29 : public EqGainEdit {
 public:
  CEditFreqGain29() : EqGainEdit(28) {}
};
class CEditFreqGain30 : public EqGainEdit {
 public:
  CEditFreqGain30() : EqGainEdit(29) {}
};
class CEditFreqGain31 : public EqGainEdit {
 public:
  // Must stay below kBandCount, because the index goes into Model.BandGains without a check in
  // EqGainEdit.
  CEditFreqGain31() : EqGainEdit(30) {}
};
