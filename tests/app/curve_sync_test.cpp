// The curve sync tick: model changes of the selected output reach the curve view one kind per
// tick, and what is dragged in the view comes back into the model of the coupled outputs and
// into the selected output's boxes and sliders.
#include "app/curve_sync.h"
#include "controls/curve_view.h"
#include "main_window_fixture.h"
#include "model/model.h"
#include "model/values.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace main_window_test {
namespace {

TEST(CurveSyncGain, EveryCodeHandedToTheViewComesBackAsItself) {
  CSpectrum view;
  for (int code = 0; code <= 300; ++code) {
    view.SetCurrentGains(&code, 1);
    EXPECT_EQ(GainCodeOfViewGain(view.GetCurrentGains()[0]), code) << code;
  }
  EXPECT_EQ(GainCodeOfViewGain(15.04), 0) << "a fraction beyond a tenth goes toward 0 dB";
  EXPECT_EQ(GainCodeOfViewGain(-1.25), 162);
  EXPECT_EQ(GainCodeOfViewGain(16.0), 0) << "kept within the codes";
  EXPECT_EQ(GainCodeOfViewGain(-15.5), 300);
}

class CurveSync : public MainWindowTest {
 protected:
  // Runs the window; step(tick) runs before each curve sync tick (counted from 1), check(tick)
  // after it, until check returns true.
  void Run(const std::function<void(int tick)>& step, const std::function<bool(int tick)>& check) {
    ScriptedMainWindow dlg;
    dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
    dlg.ShowStartupDialog = false;
    // The steps set the model behind the window's back: its controls are not expected to follow.
    dlg.AgreesAtTheEnd = false;
    int tick = 0;
    bool done = false;
    dlg.BeforeTick = [&](UINT_PTR id) {
      if (id != TIMER_CURVE_SYNC || done) return;
      ++tick;
      if (View == nullptr) {
        Window = &dlg;
        View =
            static_cast<CSpectrum*>(CWnd::FromHandlePermanent(platform::test::FindChild(dlg, kCurveViewId)));
        ASSERT_NE(View, nullptr);
      }
      step(tick);
    };
    dlg.AfterTick = [&](UINT_PTR id) {
      if (id == TIMER_CURVE_SYNC && !done && View != nullptr) done = check(tick);
    };
    dlg.Script = [&] { return done; };
    dlg.DoModal();
    EXPECT_FALSE(dlg.TimedOut);
    Window = nullptr;
    View = nullptr;
  }
  CString Text(int id) const { return platform::test::WindowText(platform::test::FindChild(*Window, id)); }

  CSpectrum* View = nullptr;
  ScriptedMainWindow* Window = nullptr;
};

TEST_F(CurveSync, AModelChangeReachesTheViewAsQsThenFrequenciesThenGainsThenCutOffs) {
  struct Seen {
    double Q;
    unsigned Freq;
    double Gain;
    unsigned HighPass;
  };
  std::vector<Seen> seen;
  Run(
      [&](int tick) {
        if (tick != 3) return;
        Model.BandQs[0][2] = 2.5;
        Model.BandFreqs[0][3] = 1234;
        Model.BandGains[0][4] = 100;
        Model.HighPassFreqs[0] = 250;
      },
      [&](int tick) {
        if (tick < 3) return false;
        seen.push_back({View->GetCurrentQs()[2], View->GetCurrentFrequencies()[3], View->GetCurrentGains()[4],
                        View->GetHpfFrequency()});
        return seen.size() == 5;
      });
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].Q, 2.5);
  EXPECT_NE(seen[0].Freq, 1234u) << "one kind per tick";
  EXPECT_EQ(seen[1].Freq, 1234u);
  EXPECT_NE(seen[1].Gain, 5.0);
  EXPECT_EQ(seen[2].Gain, 5.0);
  EXPECT_NE(seen[2].HighPass, 250u);
  EXPECT_EQ(seen[3].HighPass, 250u);
  EXPECT_EQ(Model.BandQs[0][2], 2.5) << "the read-back leaves the model as it was";
  EXPECT_EQ(Model.BandFreqs[0][3], 1234);
  EXPECT_EQ(Model.BandGains[0][4], 100);
  EXPECT_EQ(Model.HighPassFreqs[0], 250);
  EXPECT_EQ(Model.ShownHighPassFreqs[0], 250);
}

TEST_F(CurveSync, ADragIsWrittenToTheSelectedOutputItsBridgePartnerAndItsBoxes) {
  constexpr int kBand = 7;
  CString freqText, qText, gainText, lowPassText;
  int sliderPos = -1;
  Run(
      [&](int tick) {
        if (tick == 2) {
          Model.CurrentChannel = 2;
          Model.Bridge34 = 1;
        }
        if (tick != 3) return;
        // What a drag leaves in the view: CH3's values with band 7 and the low-pass moved.
        int freqs[kBandCount];
        int gains[kBandCount];
        double qs[kBandCount];
        std::copy_n(Model.BandFreqs[2], kBandCount, freqs);
        std::copy_n(Model.BandGains[2], kBandCount, gains);
        std::copy_n(Model.BandQs[2], kBandCount, qs);
        freqs[kBand] = 777;
        gains[kBand] = 60;
        qs[kBand] = 2.0;
        View->SetCurrentFrequencies(freqs, kBandCount);
        View->SetCurrentGains(gains, kBandCount);
        View->SetCurrentQs(qs, kBandCount);
        View->SetCrossover(Model.HighPassFreqs[2], 5000, 7, 7, 0, 0, FALSE);
      },
      [&](int tick) {
        if (tick != 3) return false;
        freqText = Text(kFreqEditIds[kBand]);
        qText = Text(kQEditIds[kBand]);
        gainText = Text(kBandGainEditIds[kBand]);
        lowPassText = Text(1052);
        sliderPos = static_cast<int>(
            ::SendMessageW(platform::test::FindChild(*Window, kBandSliderIds[kBand]), TBM_GETPOS, 0, 0));
        return true;
      });
  for (int k : {2, 3}) {
    EXPECT_EQ(Model.BandFreqs[k][kBand], 777) << k;
    EXPECT_EQ(Model.ShownBandFreqs[k][kBand], 777) << k;
    EXPECT_EQ(Model.BandGains[k][kBand], 60) << k;
    EXPECT_EQ(Model.ShownBandGains[k][kBand], 60) << k;
    EXPECT_EQ(Model.BandQs[k][kBand], 2.0) << k;
    EXPECT_EQ(Model.BandQIndex[k][kBand], QIndexOf(2.0)) << k;
    EXPECT_EQ(Model.LowPassFreqs[k], 5000) << k;
  }
  EXPECT_NE(Model.BandGains[0][kBand], 60) << "CH1 is not coupled";
  EXPECT_NE(Model.LowPassFreqs[1], 5000);
  EXPECT_EQ(freqText, L"777");
  EXPECT_EQ(qText, L"2.00");
  EXPECT_EQ(gainText, L"9.0");
  EXPECT_EQ(lowPassText, L"5000");
  EXPECT_EQ(sliderPos, 60);
}

// The selection moves to CH1 while the view still holds CH10's curve (a pass that hands the view
// the model only at its end): the tick hands the view CH1's curve and reads none of CH10's back.
TEST_F(CurveSync, AViewHoldingAnotherOutputsCurveIsGivenTheSelectedOnesAndNothingIsReadBack) {
  constexpr int kBand = 5;
  unsigned viewHighPass = 0, viewFreq = 0;
  int viewOutput = -1;
  Run(
      [&](int tick) {
        if (tick == 2) {
          Model.HighPassFreqs[9] = 23;
          Model.BandFreqs[9][kBand] = 70;
          Window->SendMessage(WM_COMMAND, MAKEWPARAM(ChannelSelectIds[9], BN_CLICKED), 0);
        }
        if (tick == 3) Model.CurrentChannel = 0;
      },
      [&](int tick) {
        if (tick < 4) return false;
        viewOutput = View->m_nCurChannel;
        viewHighPass = View->GetHpfFrequency();
        viewFreq = View->GetCurrentFrequencies()[kBand];
        return true;
      });
  EXPECT_EQ(Model.HighPassFreqs[0], kMinFreq);
  EXPECT_EQ(Model.BandFreqs[0][kBand], BandCenterFreqs[kBand]);
  EXPECT_EQ(viewOutput, 0);
  EXPECT_EQ(viewHighPass, static_cast<unsigned>(kMinFreq));
  EXPECT_EQ(viewFreq, static_cast<unsigned>(BandCenterFreqs[kBand]));
}

// A drag leaves gains between two tenths in the view; the model keeps each code truncated toward
// 0 dB, and the band's readout in the curve reads as its gain box does.
TEST_F(CurveSync, AGainDraggedBetweenTwoTenthsReadsTheSameInItsBoxAndInTheReadout) {
  const double kDragged[] = {6.33, -0.04, 0.04, -2.46, -14.99, 14.96};
  std::vector<std::wstring> boxes, readouts;
  Run(
      [&](int tick) {
        if (tick != 3) return;
        for (std::size_t b = 0; b < std::size(kDragged); ++b) View->m_dGain[b] = kDragged[b];
      },
      [&](int tick) {
        if (tick != 3) return false;
        for (std::size_t b = 0; b < std::size(kDragged); ++b) {
          boxes.push_back(std::wstring(Text(kBandGainEditIds[b]).GetString()));
          const std::wstring readout = View->BandInfoText(static_cast<int>(b)).GetString();
          readouts.push_back(readout.substr(readout.find(L"G:") + 2));
        }
        return true;
      });
  EXPECT_EQ(boxes, (std::vector<std::wstring>{L"6.4", L"0.0", L"0.1", L"-2.4", L"-14.9", L"15.0"}));
  EXPECT_EQ(readouts, boxes);
}

// A band's gain moved by its slider, which repaints the bypass button, and back to the gain the view
// was last given before the next curve sync tick, by a way that leaves the button to the tick: the
// button shows the picture of the gain the band holds.
struct GainBack {
  const char* Name;
  // Where the slider moves the flat band.
  int SliderCode;
  // Brings band 20's gain box back to flat (code 150).
  std::function<void(HWND box)> Back;
};

const GainBack kGainBacks[] = {
    {"a typed gain left by the focus", 100,
     [](HWND box) {
       ::SetFocus(box);
       ::SetWindowTextW(box, L"0.0");
       ::SetFocus(::GetParent(box));
     }},
    {"an arrow key in the gain box", 151,
     [](HWND box) {
       ::SetFocus(box);
       ::SendMessageW(box, WM_KEYDOWN, VK_UP, 0);
     }},
    {"a wheel notch over the gain box", 149,
     [](HWND box) {
       ::SetFocus(box);
       ::SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
     }},
};

TEST_F(CurveSync, ABypassButtonShowsItsBandsGainAfterASliderAndAnotherWayBackBeforeTheTick) {
  constexpr int kBand = 19;
  for (const GainBack& way : kGainBacks) {
    SCOPED_TRACE(way.Name);
    ResetModelToLoadState();
    std::vector<Disagreement> left;
    int slidAt = 0;
    Run(
        [&](int tick) {
          if (slidAt != 0 && tick == slidAt + 1) {
            way.Back(platform::test::FindChild(*Window, kBandGainEditIds[kBand]));
            EXPECT_EQ(Model.BandGains[0][kBand], kGainCodeFlat);
          }
        },
        [&](int tick) {
          if (tick == 2) {
            HWND slider = platform::test::FindChild(*Window, kBandSliderIds[kBand]);
            ::SendMessageW(slider, TBM_SETPOS, TRUE, way.SliderCode);
            Window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, way.SliderCode),
                                reinterpret_cast<LPARAM>(slider));
            EXPECT_EQ(Model.BandGains[0][kBand], way.SliderCode);
            slidAt = tick;
          }
          if (slidAt == 0 || tick < slidAt + 3) return false;
          for (const Disagreement& d : WindowDisagreements(*Window))
            if (d.ControlId == BandButtonIds[kBand]) left.push_back(d);
          return true;
        });
    EXPECT_TRUE(left.empty()) << Describe(left);
  }
}

TEST_F(CurveSync, EveryGainCodeHandedToTheViewLeavesTheModelUnchanged) {
  // Codes 0..300 in batches of 31 bands; each batch is handed over on one tick and read back
  // on the next.
  constexpr int kBatches = (301 + kBandCount - 1) / kBandCount;
  std::vector<int> mismatches;
  Run(
      [&](int tick) {
        if (tick % 2 != 1) return;
        const int batch = tick / 2;
        for (int b = 0; b < kBandCount; ++b) Model.BandGains[0][b] = std::min(batch * kBandCount + b, 300);
      },
      [&](int tick) {
        if (tick % 2 != 0) return false;
        const int batch = tick / 2 - 1;
        for (int b = 0; b < kBandCount; ++b) {
          const int code = std::min(batch * kBandCount + b, 300);
          if (Model.BandGains[0][b] != code) mismatches.push_back(code);
        }
        return batch == kBatches - 1;
      });
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " codes changed";
}

}  // namespace
}  // namespace main_window_test
