/*
 * Copies one setting of the selected output to the outputs coupled with it. Each Link function
 * passes an accessor that returns a reference to its field, and CopyToCoupled both reads and
 * writes through it.
 */
#include "model/link_copy.h"

#include "model/coupling.h"
#include "model/model.h"

namespace {

template <typename Field>
void CopyToCoupled(Field field) {
  const int s = Model.CurrentChannel;
  const int coupled = CoupledOutputs(s);
  // The mask is 0 when CurrentChannel is no output, and field(s) must not be evaluated then.
  if (coupled == 0) return;
  for (int m = 0; m < kOutputCount; ++m) {
    // The source is in its own mask, so it is also assigned to itself, which changes nothing.
    if ((coupled & (1 << m)) != 0) field(m) = field(s);
  }
}

bool IsBand(int band) {
  return band >= 0 && band < kBandCount;
}

}  // namespace

void LinkBandFreq(int band) {
  if (IsBand(band)) CopyToCoupled([band](int k) -> int& { return Model.BandFreqs[k][band]; });
}

void LinkBandGain(int band) {
  if (IsBand(band)) CopyToCoupled([band](int k) -> int& { return Model.BandGains[k][band]; });
}

void LinkBandQ(int band) {
  if (IsBand(band)) CopyToCoupled([band](int k) -> double& { return Model.BandQs[k][band]; });
}

void LinkHighPassFreq() {
  CopyToCoupled([](int k) -> int& { return Model.HighPassFreqs[k]; });
}

void LinkLowPassFreq() {
  CopyToCoupled([](int k) -> int& { return Model.LowPassFreqs[k]; });
}
