#include "model/text_checks.h"

#include "model/link_copy.h"
#include "model/model.h"
#include "model/values.h"

#include <charconv>
#include <string>

namespace {

// A typed frequency longer than this is not a frequency of the box; it is rejected whole.
constexpr int kFreqTextLimit = 7;
// The gain and Q checks read no further than this.
constexpr int kNumberTextLimit = 5;
constexpr int kMaxGainTenths = 150;

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

bool IsTarget(int band) {
  return band >= 0 && band < kBandCount && Model.CurrentChannel >= 0 && Model.CurrentChannel < kOutputCount;
}

// Digits with at most one point, not first; four or more characters need the point second or
// third. The ASCII form of the number, or false.
bool ReadDecimal(const std::wstring& number, std::string* ascii) {
  int point = -1;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const wchar_t c = number[i];
    if (c == L'.') {
      if (point >= 0) return false;
      point = static_cast<int>(i);
    } else if (!IsDigit(c)) {
      return false;
    }
    ascii->push_back(static_cast<char>(c));
  }
  if (point == 0) return false;
  if (number.size() >= 4 && point != 1 && point != 2) return false;
  return true;
}

// The frequency a check of the target (and band) reads and writes, or nullptr when there is none.
int* StoredFreq(int band, int target) {
  const int s = Model.CurrentChannel;
  if (s < 0 || s >= kOutputCount) return nullptr;
  if (target == kHighPassTarget) return &Model.HighPassFreqs[s];
  if (target == kLowPassTarget) return &Model.LowPassFreqs[s];
  if (band < 0 || band >= kBandCount) return nullptr;
  return &Model.BandFreqs[s][band];
}

}  // namespace

int CheckFreqText(CString text, int band, int target) {
  int* const held = StoredFreq(band, target);
  if (held == nullptr) return 0;
  if (text.GetLength() > kFreqTextLimit) return 0;
  int value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) return 0;
    value = value * 10 + (text[i] - L'0');
  }
  if (value < kMinFreq || value > kMaxFreq) return 0;
  if (*held == value) return 0;
  *held = value;
  if (target == kHighPassTarget) {
    LinkHighPassFreq();
  } else if (target == kLowPassTarget) {
    LinkLowPassFreq();
  } else {
    LinkBandFreq(band);
  }
  return 1;
}

int CheckGainText(int band, const CString& text) {
  if (!IsTarget(band)) return 0;
  std::wstring number = text.Left(kNumberTextLimit).Str();
  const bool cut = !number.empty() && number[0] == L'-';
  if (cut) number.erase(0, 1);
  std::string ascii;
  if (!ReadDecimal(number, &ascii)) return 0;
  // Tenths of a dB, exact: the whole dB and the first decimal; any later digit only matters
  // beyond 15.0.
  const std::size_t point = ascii.find('.');
  const std::string whole = ascii.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : ascii.substr(point + 1);
  int tenths = 0;
  for (char c : whole) tenths = tenths * 10 + (c - '0');
  tenths = tenths * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  const bool beyondTenths = fraction.size() > 1 && fraction.find_first_not_of('0', 1) != std::string::npos;
  if (tenths > kMaxGainTenths || (tenths == kMaxGainTenths && beyondTenths)) return 0;
  const int code = cut ? kGainCodeFlat + tenths : kGainCodeFlat - tenths;
  int& stored = Model.BandGains[Model.CurrentChannel][band];
  if (stored == code) return 0;
  stored = code;
  return 1;
}

bool CheckQText(int band, const CString& text) {
  if (!IsTarget(band)) return false;
  std::string ascii;
  if (!ReadDecimal(text.Left(kNumberTextLimit).Str(), &ascii)) return false;
  double q = 0;
  if (!ascii.empty()) std::from_chars(ascii.data(), ascii.data() + ascii.size(), q);
  if (!(q >= kMinQ && q <= kMaxQ)) return false;
  const int s = Model.CurrentChannel;
  if (Model.BandQs[s][band] == q) return false;
  Model.BandQs[s][band] = q;
  Model.BandQIndex[s][band] = QIndexOf(q);
  return true;
}

std::optional<CString> CommitFreqText(const CString& typed, int band, int target) {
  if (CheckFreqText(typed, band, target) == 1) return std::nullopt;
  const int* const held = StoredFreq(band, target);
  if (held == nullptr) return std::nullopt;
  return FrequencyText(*held);
}

bool CommitGainText(int band, const CString& typed, CString& shown) {
  const bool stored = CheckGainText(band, typed) == 1;
  if (stored) LinkBandGain(band);
  FormatEqGain(shown, band);
  return stored;
}
