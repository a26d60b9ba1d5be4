// The Q boxes of the main window's EQ row, one class per band: CEditQN serves band N-1.
#pragma once

#include "edits/eq_q_edit.h"

// Gives every band's Q box a type of its own, differing only in the band index handed to EqQEdit.
// That index selects the entry of Model.BandQs that is shown and the band that is linked after a
// step or commit. No Q value is kept in these classes, so a change of channel needs only a new
// text, not a new box.
class CEditQ1 : public EqQEdit {
 public:
  // This box shows BandQs[channel][0], formatted with two decimals, so a stored 1.5 reads 1.50.
  CEditQ1() : EqQEdit(0) {}
};
class CEditQ2 : public EqQEdit {
 public:
  CEditQ2() : EqQEdit(1) {}
};
class CEditQ3 : public EqQEdit {
 public:
  CEditQ3() : EqQEdit(2) {}
};
class CEditQ4 : public EqQEdit {
 public:
  CEditQ4() : EqQEdit(3) {}
};
class CEditQ5 : public EqQEdit {
 public:
  CEditQ5() : EqQEdit(4) {}
};
class CEditQ6 : public EqQEdit {
 public:
  CEditQ6() : EqQEdit(5) {}
};
class CEditQ7 : public EqQEdit {
 public:
  CEditQ7() : EqQEdit(6) {}
};
class CEditQ8 : public EqQEdit {
 public:
  CEditQ8() : EqQEdit(7) {}
};
class CEditQ9 : public EqQEdit {
 public:
  CEditQ9() : EqQEdit(8) {}
};
class CEditQ10 : public EqQEdit {
 public:
  CEditQ10() : EqQEdit(9) {}
};
class CEditQ11 : public EqQEdit {
 public:
  CEditQ11() : EqQEdit(10) {}
};
class CEditQ12 : public EqQEdit {
 public:
  CEditQ12() : EqQEdit(11) {}
};
class CEditQ13 : public EqQEdit {
 public:
  CEditQ13() : EqQEdit(12) {}
};
class CEditQ14 : public EqQEdit {
 public:
  CEditQ14() : EqQEdit(13) {}
};
class CEditQ15 : public EqQEdit {
 public:
  CEditQ15() : EqQEdit(14) {}
};
// Class 16 passes 15. From here Page Up leads to the frequency box and Page Down to the gain box
// of the same band 15.
class CEditQ16 : public EqQEdit {
 public:
  CEditQ16() : EqQEdit(15) {}
};
class CEditQ17 : public EqQEdit {
 public:
  CEditQ17() : EqQEdit(16) {}
};
class CEditQ18 : public EqQEdit {
 public:
  CEditQ18() : EqQEdit(17) {}
};
class CEditQ19 : public EqQEdit {
 public:
  CEditQ19() : EqQEdit(18) {}
};
class CEditQ20 : public EqQEdit {
 public:
  CEditQ20() : EqQEdit(19) {}
};
class CEditQ21 : public EqQEdit {
 public:
  CEditQ21() : EqQEdit(20) {}
};
class CEditQ22 : public EqQEdit {
 public:
  CEditQ22() : EqQEdit(21) {}
};
class CEditQ23 : public EqQEdit {
 public:
  CEditQ23() : EqQEdit(22) {}
};
class CEditQ24 : public EqQEdit {
 public:
  CEditQ24() : EqQEdit(23) {}
};
class CEditQ25 : public EqQEdit {
 public:
  CEditQ25() : EqQEdit(24) {}
};
class CEditQ26 : public EqQEdit {
 public:
  CEditQ26() : EqQEdit(25) {}
};
class CEditQ27 : public EqQEdit {
 public:
  CEditQ27() : EqQEdit(26) {}
};
class CEditQ28 : public EqQEdit {
 public:
  CEditQ28() : EqQEdit(27) {}
};
class CEditQ29 : public EqQEdit {
 public:
  CEditQ29() : EqQEdit(28) {}
};
class CEditQ30 : public EqQEdit {
 public:
  CEditQ30() : EqQEdit(29) {}
};
class CEditQ31 : public EqQEdit {
 public:
  // The index has to agree with the one in CEditFre31 and CEditFreqGain31, so that the three boxes
  // edit one band.
  CEditQ31() : EqQEdit(30) {}
};
