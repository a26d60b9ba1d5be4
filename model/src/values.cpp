/*
 * Turns stored levels, gain codes and delay steps into display text, and applies key, wheel and
 * typed edits back to them. Levels, gains and Q values live in the global Model, while a delay
 * step belongs to the caller and is passed by pointer. Levels count decibels downwards, so a
 * larger number is quieter, up to kLevelOff. Editing an output's own volume also writes its
 * coupled outputs; editing a mix level does not. The step and parse functions return 0 when they
 * refuse an edit.
 */
#include "model/values.h"

#include "model/coupling.h"
#include "model/inputs.h"
#include "model/model.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>

namespace {

bool IsOutput(int output) {
  return output >= 0 && output < kOutputCount;
}
bool IsBand(int band) {
  return band >= 0 && band < kBandCount;
}

// Text that does not fit in 64 characters with its terminator makes swprintf return a negative
// number, which gives an empty string.
std::wstring Printf(const wchar_t* format, auto... values) {
  wchar_t buffer[64];
  const int n = std::swprintf(buffer, 64, format, values...);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
}

// The level of an output copied to the outputs its edits reach.
void CopyLevelToCoupled(int output) {
  const int level = Model.OutputVolumes[output];
  const int coupled = CoupledOutputs(output);
  for (int m = 0; m < kOutputCount; ++m) {
    // Bit m of the mask stands for output m: a mask of 5 writes outputs 0 and 2.
    if ((coupled & (1 << m)) != 0) Model.OutputVolumes[m] = level;
  }
}

// Input bit 0 selects the output's own volume. The output indexes the arrays unchecked, so callers
// test IsOutput first.
int* LevelOf(int output, int inputBit) {
  return inputBit == 0 ? &Model.OutputVolumes[output] : &Model.MixLevels[output][InputBitToMixSlot(inputBit)];
}

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

// The value with three decimals, whatever the C locale says about the decimal point.
int ShowThreeDecimals(double value, char (&out)[32]) {
  // No terminating zero is written; callers must use the returned length.
  const auto result = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed, 3);
  return static_cast<int>(result.ptr - out);
}

}  // namespace

// Codes count tenths of a decibel down from the flat code: kGainCodeFlat - 35 gives "3.5",
// kGainCodeFlat + 35 gives "-3.5". A negative code becomes a huge unsigned one, so it leaves the
// text unchanged, as does any code above the maximum.
void FormatGainCode(CString& text, int gainCode) {
  const unsigned code = static_cast<unsigned>(gainCode);
  if (code <= kGainCodeFlat) {
    const unsigned boost = kGainCodeFlat - code;
    text = Printf(L"%u.%u", boost / 10, boost % 10);
  } else if (code <= kGainCodeMax) {
    const unsigned cut = code - kGainCodeFlat;
    text = Printf(L"-%u.%u", cut / 10, cut % 10);
  }
}

void FormatEqGain(CString& text, int band) {
  const int c = Model.CurrentChannel;
  if (!IsOutput(c) || !IsBand(band)) return;
  FormatGainCode(text, Model.BandGains[c][band]);
}

CString FrequencyText(int hz) {
  CString text;
  text.Format(L"%d", hz);
  return text;
}

int GainCodeOfViewGain(double gainDb) {
  const double code = std::trunc(kGainCodeFlat - 10.0 * gainDb);
  // The negated test also catches NaN, and both limits are applied before the cast because
  // converting an out-of-range double to int is undefined.
  if (!(code >= 0)) return 0;
  if (code > kGainCodeMax) return kGainCodeMax;
  return static_cast<int>(code);
}

void FormatOutputVolume(CString& text, int output) {
  if (!IsOutput(output)) return;
  const int level = Model.OutputVolumes[output];
  if (level == 0) {
    text = L"0dB";
  } else if (level == kLevelOff) {
    text = L"OFF";
  } else {
    text = Printf(L"-%ddB", level);
  }
}

void FormatMasterVolume(CString& text) {
  const int level = Model.MasterVolume;
  text = level >= kLevelOff ? std::wstring(L"OFF") : Printf(L"%ddB", -level);
}

void FormatMixLevel(CString& text, int output, int inputBit) {
  const unsigned level = static_cast<unsigned>(GetMixLevel(output, inputBit));
  if (level == 0) {
    text = L"0dB";
  } else if (level <= kLevelOff) {
    text = Printf(L"-%udB", level);
  } else {
    text = L"";
  }
}

double DelayToUnits(int step, BOOL centimetres) {
  // 48 steps make a millisecond. The time is rounded to whole microseconds before any conversion
  // to centimetres: step 1 is 20.83, so 21 microseconds, shown as 0.021 ms or 0.714 cm.
  const double micros = std::trunc(static_cast<double>(step * 1000) / 48.0 + 0.5);
  const double ms = micros / 1000.0;
  return Model.DelayUnit != DelayShownIn::kMilliseconds || centimetres == 1 ? ms * 34.0 : ms;
}

void FormatDelay(const int* step, CString& text, BOOL centimetres) {
  char shown[32];
  const int n = ShowThreeDecimals(DelayToUnits(*step, centimetres), shown);
  text = std::wstring(shown, shown + n);
}

void ShowMixLevel(const std::function<void(int position)>& slider, CString& text, int output, int inputBit) {
  // Calling an empty std::function would throw, so the slider is optional.
  if (slider) slider(GetMixLevel(output, inputBit));
  FormatMixLevel(text, output, inputBit);
}

void StoreMixLevel(int output, int inputBit, int level) {
  if (IsOutput(output)) Model.MixLevels[output][InputBitToMixSlot(inputBit)] = level;
}

int StepLevel(UINT key, int output, int inputBit) {
  if (!IsOutput(output)) return 0;
  int& level = *LevelOf(output, inputBit);
  // Down raises the number because it lowers the volume.
  if (key == VK_DOWN) {
    if (level >= kLevelOff) return 0;
    ++level;
  } else if (key == VK_UP) {
    if (level <= 0) return 0;
    --level;
  }
  if (inputBit == 0) CopyLevelToCoupled(output);
  return 1;
}

int StepDelay(UINT key, int* step) {
  if (key == VK_UP) {
    if (*step >= 599) return 0;
    ++*step;
  } else if (key == VK_DOWN) {
    if (*step <= 0) return 0;
    --*step;
  }
  return 1;
}

int StepQIndex(UINT key, int band) {
  const int c = Model.CurrentChannel;
  if (!IsOutput(c) || !IsBand(band)) return 0;
  int& index = Model.BandQIndex[c][band];
  // An index outside the table is first derived again from the stored Q, so the step starts from
  // the current value.
  if (index < 0 || index >= kQStepCount) index = QIndexOf(Model.BandQs[c][band]);
  if (key == VK_UP) {
    if (index >= kQStepCount - 1) return 0;
    ++index;
  } else if (key == VK_DOWN) {
    if (index <= 0) return 0;
    --index;
  } else {
    return 1;
  }
  // Index and Q value must change together.
  Model.BandQs[c][band] = QSteps[index];
  return 1;
}

BOOL WheelQIndex(int delta, int band) {
  // The low word is read as signed 16 bits: 0xFF88 is -120. Only exactly one notch counts; 240
  // does nothing.
  const auto notch = static_cast<SHORT>(LOWORD(static_cast<DWORD>(delta)));
  if (notch == 120) return StepQIndex(VK_UP, band) == 1 ? TRUE : FALSE;
  if (notch == -120) return StepQIndex(VK_DOWN, band) == 1 ? TRUE : FALSE;
  return FALSE;
}

int ParseLevelText(const CString& text, int output, int inputBit) {
  if (!IsOutput(output)) return 0;
  // A longer text is not read: it changes nothing and reaches no coupled output.
  if (text.GetLength() > 3) return 0;
  // Cutting at the first 'd' lets "0dB" and "-5d" read as "0" and "-5".
  const std::wstring t = text.Str().substr(0, text.Str().find(L'd'));
  int& level = *LevelOf(output, inputBit);
  int value = -1;
  auto is = [](wchar_t c, wchar_t upper) { return c == upper || c == upper + (L'a' - L'A'); };
  if (t.size() == 3 && is(t[0], L'O') && is(t[1], L'F') && is(t[2], L'F')) {
    value = kLevelOff;
  } else if (t.size() == 3 && t[0] == L'-' && IsDigit(t[1]) && IsDigit(t[2])) {
    value = (t[1] - L'0') * 10 + (t[2] - L'0');
    if (value >= kLevelOff) return 0;
  } else if (t.size() == 2 && t[0] == L'-' && IsDigit(t[1])) {
    value = t[1] - L'0';
  } else if (t == L"0") {
    value = 0;
  } else {
    return 0;
  }
  // An unchanged level returns 0 and leaves the coupled outputs alone.
  if (value == level) return 0;
  level = value;
  if (inputBit == 0) CopyLevelToCoupled(output);
  return 1;
}

int ParseDelayText(int* step, CString& text, BOOL centimetres) {
  const bool cm = centimetres == 1 || Model.DelayUnit == DelayShownIn::kCentimetres;
  // Longer text is cut, not refused; the limit of 8 also keeps the copy inside digits.
  const std::size_t looked = std::min<std::size_t>(text.Str().size(), cm ? 8 : 6);
  char digits[8];
  for (std::size_t i = 0; i < looked; ++i) {
    const wchar_t c = text.Str()[i];
    if (!IsDigit(c) && c != L'.') return 0;
    digits[i] = static_cast<char>(c);
  }
  double typed = 0;
  // Empty text leaves typed at 0, which selects step 0.
  std::from_chars(digits, digits + looked, typed);
  const BOOL flag = cm ? TRUE : FALSE;
  int chosen = 599;
  for (int s = 0; s <= 599; ++s) {
    char shown[32];
    const int n = ShowThreeDecimals(DelayToUnits(s, flag), shown);
    double value = 0;
    std::from_chars(shown, shown + n, value);
    // Takes the first step whose displayed value reaches the typed one: "0.03" ms passes 0.021 and
    // picks step 2, shown as 0.042. Comparing displayed values lets a shown delay parse back to
    // its own step. Anything beyond the last step stays at 599.
    if (!(value < typed)) {
      chosen = s;
      break;
    }
  }
  *step = chosen;
  FormatDelay(step, text, flag);
  return 1;
}
