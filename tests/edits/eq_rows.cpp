/*
 * Builds the three rows of band boxes that the EQ tests work on. For each of the 31 bands SetUp
 * makes one box of each row, checks that it serves the right band, stores it in the fixture,
 * attaches it to the test window under its control id and gives the gain box its slider. The
 * window then gets plain pointers to the boxes, while the fixture keeps owning them. Last, CH1 and
 * CH2 are linked, which the copy checks of the gain and Q tests depend on.
 */
#include "eq_rows.h"

#include "edits/eq_band_boxes.h"
#include "model/model.h"

namespace edits_test {
namespace {

// Holds the boxes by their row's base class, so that callers need not know the numbered classes.
struct BandBoxes {
  std::unique_ptr<EqFreqEdit> Freq;
  std::unique_ptr<EqGainEdit> Gain;
  std::unique_ptr<EqQEdit> Q;
};

// The three classes of box N (band N - 1).
BandBoxes MakeBoxes(int n) {
  // Each box number has classes of its own, and a class cannot be picked by a run-time number, so
  // every one is spelled out.
  switch (n) {
    case 1:
      return {std::make_unique<CEditFre1>(), std::make_unique<CEditFreqGain1>(), std::make_unique<CEditQ1>()};
    case 2:
      return {std::make_unique<CEditFre2>(), std::make_unique<CEditFreqGain2>(), std::make_unique<CEditQ2>()};
    case 3:
      return {std::make_unique<CEditFre3>(), std::make_unique<CEditFreqGain3>(), std::make_unique<CEditQ3>()};
    case 4:
      return {std::make_unique<CEditFre4>(), std::make_unique<CEditFreqGain4>(), std::make_unique<CEditQ4>()};
    case 5:
      return {std::make_unique<CEditFre5>(), std::make_unique<CEditFreqGain5>(), std::make_unique<CEditQ5>()};
    case 6:
      return {std::make_unique<CEditFre6>(), std::make_unique<CEditFreqGain6>(), std::make_unique<CEditQ6>()};
    case 7:
      return {std::make_unique<CEditFre7>(), std::make_unique<CEditFreqGain7>(), std::make_unique<CEditQ7>()};
    case 8:
      return {std::make_unique<CEditFre8>(), std::make_unique<CEditFreqGain8>(), std::make_unique<CEditQ8>()};
    case 9:
      return {std::make_unique<CEditFre9>(), std::make_unique<CEditFreqGain9>(), std::make_unique<CEditQ9>()};
    case 10:
      return {std::make_unique<CEditFre10>(), std::make_unique<CEditFreqGain10>(),
              std::make_unique<CEditQ10>()};
    case 11:
      return {std::make_unique<CEditFre11>(), std::make_unique<CEditFreqGain11>(),
              std::make_unique<CEditQ11>()};
    case 12:
      return {std::make_unique<CEditFre12>(), std::make_unique<CEditFreqGain12>(),
              std::make_unique<CEditQ12>()};
    case 13:
      return {std::make_unique<CEditFre13>(), std::make_unique<CEditFreqGain13>(),
              std::make_unique<CEditQ13>()};
    case 14:
      return {std::make_unique<CEditFre14>(), std::make_unique<CEditFreqGain14>(),
              std::make_unique<CEditQ14>()};
    case 15:
      return {std::make_unique<CEditFre15>(), std::make_unique<CEditFreqGain15>(),
              std::make_unique<CEditQ15>()};
    case 16:
      return {std::make_unique<CEditFre16>(), std::make_unique<CEditFreqGain16>(),
              std::make_unique<CEditQ16>()};
    case 17:
      return {std::make_unique<CEditFre17>(), std::make_unique<CEditFreqGain17>(),
              std::make_unique<CEditQ17>()};
    case 18:
      return {std::make_unique<CEditFre18>(), std::make_unique<CEditFreqGain18>(),
              std::make_unique<CEditQ18>()};
    case 19:
      return {std::make_unique<CEditFre19>(), std::make_unique<CEditFreqGain19>(),
              std::make_unique<CEditQ19>()};
    case 20:
      return {std::make_unique<CEditFre20>(), std::make_unique<CEditFreqGain20>(),
              std::make_unique<CEditQ20>()};
    case 21:
      return {std::make_unique<CEditFre21>(), std::make_unique<CEditFreqGain21>(),
              std::make_unique<CEditQ21>()};
    case 22:
      return {std::make_unique<CEditFre22>(), std::make_unique<CEditFreqGain22>(),
              std::make_unique<CEditQ22>()};
    case 23:
      return {std::make_unique<CEditFre23>(), std::make_unique<CEditFreqGain23>(),
              std::make_unique<CEditQ23>()};
    case 24:
      return {std::make_unique<CEditFre24>(), std::make_unique<CEditFreqGain24>(),
              std::make_unique<CEditQ24>()};
    case 25:
      return {std::make_unique<CEditFre25>(), std::make_unique<CEditFreqGain25>(),
              std::make_unique<CEditQ25>()};
    case 26:
      return {std::make_unique<CEditFre26>(), std::make_unique<CEditFreqGain26>(),
              std::make_unique<CEditQ26>()};
    case 27:
      return {std::make_unique<CEditFre27>(), std::make_unique<CEditFreqGain27>(),
              std::make_unique<CEditQ27>()};
    case 28:
      return {std::make_unique<CEditFre28>(), std::make_unique<CEditFreqGain28>(),
              std::make_unique<CEditQ28>()};
    case 29:
      return {std::make_unique<CEditFre29>(), std::make_unique<CEditFreqGain29>(),
              std::make_unique<CEditQ29>()};
    case 30:
      return {std::make_unique<CEditFre30>(), std::make_unique<CEditFreqGain30>(),
              std::make_unique<CEditQ30>()};
    case 31:
      return {std::make_unique<CEditFre31>(), std::make_unique<CEditFreqGain31>(),
              std::make_unique<CEditQ31>()};
    default:
      // Any other number yields three null pointers, which SetUp would use unchecked, so its loop
      // must stay within 1 to 31.
      return {};
  }
}

}  // namespace

// Bands 29 and 30 fill the two gaps in the run of the others: bands 0 to 13 have 1129 to 1142, 14
// to 21 have 1144 to 1151, and 22 to 28 have 1153 to 1159. Together the 31 ids cover 1129 to 1159
// once each, right after the gain ids, which end at 1128.
int EqRowsTest::QId(int band) {
  if (band == 29) return 1143;
  if (band == 30) return 1152;
  return band < 14 ? 1129 + band : band < 22 ? 1130 + band : 1131 + band;
}

void EqRowsTest::SetUp() {
  // Runs before anything is attached to the window or created as its child.
  BoxTest::SetUp();
  for (int b = 0; b < 31; ++b) {
    BandBoxes boxes = MakeBoxes(b + 1);
    // Catches a class listed under the wrong number in MakeBoxes. A fatal failure here leaves
    // SetUp, and GoogleTest then skips the test body.
    ASSERT_EQ(boxes.Freq->Band(), b);
    ASSERT_EQ(boxes.Gain->Band(), b);
    ASSERT_EQ(boxes.Q->Band(), b);
    // The boxes move into the fixture before they are attached, as they must outlive this loop
    // pass. From here on the pointers in boxes are null.
    FreqBoxes[b] = std::move(boxes.Freq);
    GainBoxes[b] = std::move(boxes.Gain);
    QBoxes[b] = std::move(boxes.Q);
    Attach(*FreqBoxes[b], FreqId(b));
    Attach(*QBoxes[b], QId(b));
    Attach(*GainBoxes[b], GainId(b));
    // The sliders stand side by side, 20 wide at a spacing of 28: band 10 spans 284 to 304.
    ASSERT_TRUE(Sliders[b].Create(WS_CHILD | WS_VISIBLE | TBS_VERT, RECT{4 + 28 * b, 200, 24 + 28 * b, 290},
                                  &MainWindow, static_cast<UINT>(1300 + b)));
    // The same range as the gain codes, so a code serves as slider position without conversion.
    Sliders[b].SetRange(0, 300);
    GainBoxes[b]->SetSlider(&Sliders[b]);
    MainWindow.Freq[b] = FreqBoxes[b].get();
    MainWindow.Gain[b] = GainBoxes[b].get();
    MainWindow.Q[b] = QBoxes[b].get();
  }
  // Bit 0 stands for CH1 and bit 1 for CH2, so 0x1 | 0x2 puts both in the group. The mask names no
  // band: the tests see copies on bands 10 and 29 alike.
  Model.LinkMasks[0] = 0x3;
}

}  // namespace edits_test
