#include "app/curve_sync.h"

#include "model/model.h"

#include <cmath>

int GainCodeOfViewGain(double gainDb) {
  const double code = std::trunc(kGainCodeFlat - 10.0 * gainDb);
  if (!(code >= 0)) return 0;
  if (code > kGainCodeMax) return kGainCodeMax;
  return static_cast<int>(code);
}

bool IsViewFrequency(unsigned int freq) {
  return freq >= static_cast<unsigned>(kMinFreq) && freq <= static_cast<unsigned>(kMaxFreq);
}

bool IsViewQ(double q) {
  return q >= kMinQ && q <= kMaxQ;
}
