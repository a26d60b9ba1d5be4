// The frequency boxes of the main window's EQ row, one class per band: CEditFreN serves band N-1.
#pragma once

#include "edits/eq_freq_edit.h"

// Gives every band's frequency box a type of its own that needs no constructor arguments, with the
// zero-based band index fixed inside. The classes add no state or behaviour: stepping, committing
// and linking come from EqFreqEdit, and the focus keys from EqBandEdit. A box keeps its band for
// life, while Model.CurrentChannel decides whose frequency it edits at each use.
class CEditFre1 : public EqFreqEdit {
 public:
  // The argument is the second index into Model.BandFreqs, so this box edits
  // BandFreqs[channel][0].
  CEditFre1() : EqFreqEdit(0) {}
};
class CEditFre2 : public EqFreqEdit {
 public:
  CEditFre2() : EqFreqEdit(1) {}
};
class CEditFre3 : public EqFreqEdit {
 public:
  CEditFre3() : EqFreqEdit(2) {}
};
class CEditFre4 : public EqFreqEdit {
 public:
  CEditFre4() : EqFreqEdit(3) {}
};
class CEditFre5 : public EqFreqEdit {
 public:
  // The index is the class number minus one: 5 becomes 4. Passing 5 would make this box edit the
  // band of CEditFre6.
  CEditFre5() : EqFreqEdit(4) {}
};
class CEditFre6 : public EqFreqEdit {
 public:
  CEditFre6() : EqFreqEdit(5) {}
};
class CEditFre7 : public EqFreqEdit {
 public:
  CEditFre7() : EqFreqEdit(6) {}
};
class CEditFre8 : public EqFreqEdit {
 public:
  CEditFre8() : EqFreqEdit(7) {}
};
class CEditFre9 : public EqFreqEdit {
 public:
  CEditFre9() : EqFreqEdit(8) {}
};
class CEditFre10 : public EqFreqEdit {
 public:
  CEditFre10() : EqFreqEdit(9) {}
};
class CEditFre11 : public EqFreqEdit {
 public:
  CEditFre11() : EqFreqEdit(10) {}
};
class CEditFre12 : public EqFreqEdit {
 public:
  CEditFre12() : EqFreqEdit(11) {}
};
class CEditFre13 : public EqFreqEdit {
 public:
  CEditFre13() : EqFreqEdit(12) {}
};
class CEditFre14 : public EqFreqEdit {
 public:
  CEditFre14() : EqFreqEdit(13) {}
};
class CEditFre15 : public EqFreqEdit {
 public:
  CEditFre15() : EqFreqEdit(14) {}
};
class CEditFre16 : public EqFreqEdit {
 public:
  CEditFre16() : EqFreqEdit(15) {}
};
class CEditFre17 : public EqFreqEdit {
 public:
  CEditFre17() : EqFreqEdit(16) {}
};
class CEditFre18 : public EqFreqEdit {
 public:
  CEditFre18() : EqFreqEdit(17) {}
};
class CEditFre19 : public EqFreqEdit {
 public:
  CEditFre19() : EqFreqEdit(18) {}
};
class CEditFre20 : public EqFreqEdit {
 public:
  CEditFre20() : EqFreqEdit(19) {}
};
class CEditFre21 : public EqFreqEdit {
 public:
  CEditFre21() : EqFreqEdit(20) {}
};
class CEditFre22 : public EqFreqEdit {
 public:
  CEditFre22() : EqFreqEdit(21) {}
};
class CEditFre23 : public EqFreqEdit {
 public:
  CEditFre23() : EqFreqEdit(22) {}
};
class CEditFre24 : public EqFreqEdit {
 public:
  CEditFre24() : EqFreqEdit(23) {}
};
class CEditFre25 : public EqFreqEdit {
 public:
  CEditFre25() : EqFreqEdit(24) {}
};
class CEditFre26 : public EqFreqEdit {
 public:
  CEditFre26() : EqFreqEdit(25) {}
};
class CEditFre27 : public EqFreqEdit {
 public:
  CEditFre27() : EqFreqEdit(26) {}
};
class CEditFre28 : public EqFreqEdit {
 public:
  CEditFre28() : EqFreqEdit(27) {}
};
class CEditFre29 : public EqFreqEdit {
 public:
  CEditFre29() : EqFreqEdit(28) {}
};
class CEditFre30 : public EqFreqEdit {
 public:
  CEditFre30() : EqFreqEdit(29) {}
};
class CEditFre31 : public EqFreqEdit {
 public:
  // The highest index in this row. With 31 bands, Right leads from here to (30 + 1) % 31 = 0, the
  // box of CEditFre1.
  CEditFre31() : EqFreqEdit(30) {}
};
