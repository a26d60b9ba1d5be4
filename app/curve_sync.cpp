/*
 * Range checks with both limits included; a NaN Q fails both comparisons and is refused.
 */
#include "app/curve_sync.h"

#include "model/model.h"

bool IsViewFrequency(unsigned int freq) {
  return freq >= static_cast<unsigned>(kMinFreq) && freq <= static_cast<unsigned>(kMaxFreq);
}

bool IsViewQ(double q) {
  return q >= kMinQ && q <= kMaxQ;
}
