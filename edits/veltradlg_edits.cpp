// The main window's side of the number boxes: the boxes of its EQ rows that a navigation key of
// an EQ box hands the focus to.
#include "app/veltradlg.h"

#include <tuple>

namespace {

// The box of the band (0..30) in a row of one class per band; nullptr for another band.
template <typename Row>
CWnd* BoxOfBand(Row& row, int band) {
  CWnd* found = nullptr;
  std::apply(
      [&](auto&... box) {
        int b = 0;
        ((b++ == band ? found = &box : found), ...);
      },
      row);
  return found;
}

}  // namespace

CWnd* CVeltraDlg::FreqEditOfBand(int band) {
  return BoxOfBand(FreqEdits, band);
}

CWnd* CVeltraDlg::GainEditOfBand(int band) {
  return BoxOfBand(BandGainEdits, band);
}

CWnd* CVeltraDlg::QEditOfBand(int band) {
  return BoxOfBand(QEdits, band);
}
