// The parsers of the number boxes, fed arbitrary typed texts: output and mix levels, delays in
// milliseconds and centimetres, EQ band frequencies, gains and Qs, crossover cut-offs, and the
// master volume as its box and as the main window read it.
//
// Byte 0 picks the parser, byte 1 the output, band, input or current value it works on, byte 2
// the selected output (12..15 select none) and bit 0 of byte 3 the centimetre unit; bit 1 of
// byte 3 reads the rest as letters of the boxes' alphabet, one a byte, else as UTF-16 units.
//
// A text that is refused changes nothing the device would be sent; a text that is taken leaves
// its value in range, and the text the box then shows reads back as the same value.
#include "edits/master_text.h"
#include "edits/master_volume_text.h"
#include "fuzz_check.h"
#include "link/link_reset.h"
#include "model/images.h"
#include "model/inputs.h"
#include "model/model.h"
#include "model/text_checks.h"
#include "model/values.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kAlphabet[] = L"0123456789.-dBOFFoffHzmsc +e,\u00B7\uFF10";

// What the device would be sent: the packed images.
struct Sent {
  std::vector<BYTE> Image;
  std::vector<BYTE> Block;
  bool operator==(const Sent&) const = default;
};

Sent Packed() {
  PackParamImage();
  PackSystemBlock();
  return {std::vector<BYTE>(ParamImage.begin(), ParamImage.end()),
          std::vector<BYTE>(SystemBlock.begin(), SystemBlock.end())};
}

bool InLevels(int level) {
  return level >= 0 && level <= kLevelOff;
}

void Levels(const CString& text, int output, int inputBit) {
  const Sent before = Packed();
  const int taken = ParseLevelText(text, output, inputBit);
  FUZZ_CHECK(taken == 0 || taken == 1);
  if (taken == 0) {
    FUZZ_CHECK(Packed() == before);
    return;
  }
  FUZZ_CHECK(text.GetLength() <= 3);
  const int level = inputBit == 0 ? Model.OutputVolumes[output] : GetMixLevel(output, inputBit);
  FUZZ_CHECK(InLevels(level));
  FUZZ_CHECK(Packed() != before);
  // The same text again is the stored level: nothing changes.
  FUZZ_CHECK(ParseLevelText(text, output, inputBit) == 0);
}

void Delays(CString text, int step, bool centimetres) {
  const BOOL flag = centimetres ? TRUE : FALSE;
  const CString typed = text;
  int held = step;
  const int taken = ParseDelayText(&held, text, flag);
  if (taken == 0) {
    FUZZ_CHECK(held == step && text == typed);
    return;
  }
  FUZZ_CHECK(taken == 1);
  FUZZ_CHECK(held >= 0 && held <= 599);
  CString shown;
  FormatDelay(&held, shown, flag);
  FUZZ_CHECK(text == shown);
  // The shown text reads back as its own step.
  int again = 0;
  CString rewritten = shown;
  FUZZ_CHECK(ParseDelayText(&again, rewritten, flag) == 1);
  FUZZ_CHECK(again == held && rewritten == shown);
}

void Frequencies(const CString& text, int band, int target) {
  const Sent before = Packed();
  const int taken = CheckFreqText(text, band, target);
  if (taken == 0) {
    FUZZ_CHECK(Packed() == before);
    return;
  }
  FUZZ_CHECK(taken == 1);
  const int c = Model.CurrentChannel;
  const int hz = target == kHighPassTarget  ? Model.HighPassFreqs[c]
                 : target == kLowPassTarget ? Model.LowPassFreqs[c]
                                            : Model.BandFreqs[c][band];
  FUZZ_CHECK(hz >= kMinFreq && hz <= kMaxFreq);
  CString shown;
  shown.Format(L"%d", hz);
  FUZZ_CHECK(CheckFreqText(shown, band, target) == 0);
}

void Gains(const CString& text, int band) {
  const Sent before = Packed();
  const int taken = CheckGainText(band, text);
  if (taken == 0) {
    FUZZ_CHECK(Packed() == before);
    return;
  }
  FUZZ_CHECK(taken == 1);
  const int code = Model.BandGains[Model.CurrentChannel][band];
  FUZZ_CHECK(code >= 0 && code <= kGainCodeMax);
  CString shown;
  FormatEqGain(shown, band);
  FUZZ_CHECK(CheckGainText(band, shown) == 0);
  FUZZ_CHECK(Model.BandGains[Model.CurrentChannel][band] == code);
}

void Qs(const CString& text, int band) {
  const Sent before = Packed();
  if (!CheckQText(band, text)) {
    FUZZ_CHECK(Packed() == before);
    return;
  }
  const int c = Model.CurrentChannel;
  const double q = Model.BandQs[c][band];
  FUZZ_CHECK(q >= kMinQ && q <= kMaxQ);
  const int index = Model.BandQIndex[c][band];
  FUZZ_CHECK(index >= 0 && index < kQStepCount);
  FUZZ_CHECK(QSteps[index] >= q || index == kQStepCount - 1);
  FUZZ_CHECK(index == 0 || QSteps[index - 1] < q);
}

void MasterOnFocusLoss(const CString& text, int current) {
  const Sent before = Packed();
  const int level = ParseMasterText(text, current);
  FUZZ_CHECK(level == -1 || InLevels(level));
  FUZZ_CHECK(Packed() == before);
}

void MasterOnEnter(const CString& text) {
  const Sent before = Packed();
  const int level = ReadMasterText(text);
  FUZZ_CHECK(level == -1 || InLevels(level));
  FUZZ_CHECK(text.GetLength() <= 3 || level == -1);
  FUZZ_CHECK(Packed() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int parser = data[0] % 8;
  const int value = data[1];
  const bool centimetres = (data[3] & 1) != 0;
  std::wstring typed;
  if ((data[3] & 2) != 0) {
    constexpr std::size_t letters = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
    for (std::size_t i = 4; i < size; ++i) typed.push_back(kAlphabet[data[i] % letters]);
  } else {
    for (std::size_t i = 4; i + 1 < size; i += 2)
      typed.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  }
  const CString text(typed.c_str(), static_cast<int>(typed.size()));

  ResetLinkToLoadState();
  Model.CurrentChannel = data[2] % 16;
  Model.DelayUnit = centimetres ? DelayShownIn::kCentimetres : DelayShownIn::kMilliseconds;
  switch (parser) {
    case 0:
      Levels(text, value % kOutputCount, 0);
      break;
    case 1:
      Levels(text, value % kOutputCount, 1 << (value / kOutputCount % 16));
      break;
    case 2:
      Delays(text, value * 599 / 255, (data[3] & 4) != 0);
      break;
    case 3:
      Frequencies(text, value % 32, value / 32 % 3);
      break;
    case 4:
      if (Model.CurrentChannel < kOutputCount) Gains(text, value % kBandCount);
      break;
    case 5:
      if (Model.CurrentChannel < kOutputCount) Qs(text, value % kBandCount);
      break;
    case 6:
      MasterOnFocusLoss(text, value % (kLevelOff + 1));
      break;
    default:
      MasterOnEnter(text);
      break;
  }
  ResetLinkToLoadState();
  return 0;
}
