// The preset text file reader, fed arbitrary bytes as a file.
//
// A refused file must name a line that exists in it. An accepted file must hold every value in
// its range; written again and read back it must give the same values (Qs to the writer's six
// decimals) and, from then on, the same bytes; applied to the model, it must pack into the
// device's images unchanged, never cut to a low byte.
#include "fuzz_check.h"
#include "link/link_reset.h"
#include "model/delay_steps.h"
#include "model/images.h"
#include "model/model.h"
#include "presets/preset_text_file.h"
#include "protocol/image_layout.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

bool In(int value, int low, int high) {
  return value >= low && value <= high;
}

void CheckRanges(const PresetFileValues& values) {
  for (const PresetOutputValues& out : values.Outputs) {
    FUZZ_CHECK(In(out.DelayStep, 0, kMaxDelayStep));
    FUZZ_CHECK(In(out.Level, 0, kLevelOff));
    for (int b = 0; b < kBandCount; ++b) {
      FUZZ_CHECK(In(out.BandFreqs[b], kMinFreq, kMaxFreq));
      FUZZ_CHECK(In(out.BandGains[b], 0, kGainCodeMax));
      FUZZ_CHECK(out.BandQs[b] >= kMinQ && out.BandQs[b] <= kMaxQ);
    }
    FUZZ_CHECK(In(out.HighPassType, 0, kMaxFilterType) && In(out.LowPassType, 0, kMaxFilterType));
    FUZZ_CHECK(In(out.HighPassFreq, kMinFreq, kMaxFreq) && In(out.LowPassFreq, kMinFreq, kMaxFreq));
    FUZZ_CHECK(In(out.HighPassSlope, 0, kSlopeOff) && In(out.LowPassSlope, 0, kSlopeOff));
  }
  FUZZ_CHECK(In(values.MasterVolume, 0, kLevelOff));
  for (int mask : values.RouteMasks) FUZZ_CHECK(In(mask, 0, 0xFFFFFF));
  FUZZ_CHECK(In(values.HiLevelMixVolume, 0, kLevelOff));
  for (const auto& row : values.MixLevels) {
    for (int level : row) FUZZ_CHECK(In(level, 0, kLevelOff));
  }
}

// a and b with every Q of b within the writer's rounding of a's.
bool SameToSixDecimals(PresetFileValues a, const PresetFileValues& b) {
  for (int k = 0; k < kOutputCount; ++k) {
    for (int q = 0; q < kBandCount; ++q) {
      if (std::fabs(a.Outputs[k].BandQs[q] - b.Outputs[k].BandQs[q]) > 5.1e-7) return false;
      a.Outputs[k].BandQs[q] = b.Outputs[k].BandQs[q];
    }
  }
  return a == b;
}

std::span<const BYTE> AsBytes(const std::string& text) {
  return {reinterpret_cast<const BYTE*>(text.data()), text.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PresetFileReading reading = ReadPresetFile(std::span<const BYTE>(data, size));
  if (reading.Fault != PresetFileFault::kNone) {
    FUZZ_CHECK(reading.Line >= 0 && reading.Line <= kPresetFileLineCount + 1);
    FUZZ_CHECK(reading.Line <= static_cast<int>(size / 2) + 1);
    return 0;
  }
  CheckRanges(reading.Values);

  const std::string written = PresetFileBytes(reading.Values);
  const PresetFileReading again = ReadPresetFile(AsBytes(written));
  FUZZ_CHECK(again.Fault == PresetFileFault::kNone);
  FUZZ_CHECK(SameToSixDecimals(reading.Values, again.Values));
  FUZZ_CHECK(PresetFileBytes(again.Values) == written);

  ResetLinkToLoadState();
  ApplyPresetValues(again.Values, Model, DelaySteps());
  PackParamImage();
  PackSystemBlock();
  for (int k = 0; k < kOutputCount; ++k) {
    const OutputFields fields = OutputFieldsOf(k);
    const PresetOutputValues& out = again.Values.Outputs[k];
    FUZZ_CHECK((ParamImage[fields.Delay] << 8 | ParamImage[fields.Delay + 1]) == out.DelayStep);
    FUZZ_CHECK(ParamImage[fields.Level] == (out.Level | (out.Phase180 ? kLevelPhaseBit : 0)));
    for (int s = 0; s < kMixSlotCount; ++s) {
      FUZZ_CHECK(SystemBlock[MixLevelOffset(k, s)] == again.Values.MixLevels[k][s]);
    }
  }
  FUZZ_CHECK(SystemBlock[kHiLevelMixOffset] ==
             (again.Values.HiLevelMixVolume | (again.Values.HiLevelMixOn ? kHiLevelMixOnBit : 0)));
  ResetLinkToLoadState();
  return 0;
}
