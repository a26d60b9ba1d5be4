/*
 * Converts between the model, a plain value structure and the fixed-order text of a preset file.
 * FieldOfLine is the one description of the layout: PresetFileBytes asks it what to print on each
 * line and TakeLine asks it where to store each line read, so both directions stay in step.
 * Reading fills PresetFileValues with values already brought into range; ApplyPresetValues then
 * copies them without checking again. A change to the line order or a number format makes existing
 * files unreadable or misread.
 */
#include "presets/preset_text_file.h"

#include "protocol/image_layout.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// kBandQ is the one kind that holds a real number; the others pass through IntegerOf and
// StoreInteger.
enum class LineKind {
  kMark,
  kDelay,
  kLevel,  // the level with the phase in bit 7
  kMaster,
  kBandFreq,
  kBandGain,
  kBandQ,
  kHighPassType,
  kHighPassFreq,
  kHighPassSlope,
  kLowPassType,
  kLowPassFreq,
  kLowPassSlope,
  kRouteMask,
  kHiLevelMix,  // the volume with the switch in bit 7
  kMixLevel,
};

// What one line holds: the kind, its output (or mix row) and its band, mask entry or mix slot.
struct LineField {
  LineKind Kind;
  int Output = 0;
  int Index = 0;
};

// Each output's block of 99 lines: 31 band frequencies, 31 gain codes, 31 Qs, then the
// crossover. Outputs 6..11 have their delay and level on the two lines before their block.
constexpr int kBlockLines = 99;
constexpr int kBlockStarts[kOutputCount] = {14, 113, 212, 311, 410, 509, 610, 711, 957, 1058, 1159, 1260};
constexpr int kFrontDelayLine = 1;
constexpr int kFrontLevelLine = 7;
constexpr int kMasterLine = 13;
constexpr int kRouteMaskLine = 810;
constexpr int kHiLevelMixLine = 826;
constexpr int kFrontMixLine = 827;  // mix rows 0..7
// Output 11's block ends at 1260 + 99 = 1359, and the four rows of 16 slots fill the lines up to
// 1422.
constexpr int kBackMixLine = 1359;  // mix rows 8..11

// offset runs from 0 to 98. With 31 bands, offset 70 is Q number 70 - 62 = 8, and offset 95 is
// crossover entry 95 - 93 = 2, the high-pass slope.
LineField BlockField(int output, int offset) {
  if (offset < kBandCount) return {LineKind::kBandFreq, output, offset};
  if (offset < 2 * kBandCount) return {LineKind::kBandGain, output, offset - kBandCount};
  if (offset < 3 * kBandCount) return {LineKind::kBandQ, output, offset - 2 * kBandCount};
  constexpr LineKind kCrossover[] = {LineKind::kHighPassType,  LineKind::kHighPassFreq,
                                     LineKind::kHighPassSlope, LineKind::kLowPassType,
                                     LineKind::kLowPassFreq,   LineKind::kLowPassSlope};
  return {kCrossover[offset - 3 * kBandCount], output};
}

// line 0..1422
LineField FieldOfLine(int line) {
  // The order of the tests matters: each assumes that the lines handled above it are gone, and
  // what is left at the end is taken as a mix level.
  if (line == 0) return {LineKind::kMark};
  if (line < kFrontLevelLine) return {LineKind::kDelay, line - kFrontDelayLine};
  if (line < kMasterLine) return {LineKind::kLevel, line - kFrontLevelLine};
  if (line == kMasterLine) return {LineKind::kMaster};
  for (int k = 0; k < kOutputCount; ++k) {
    const int start = kBlockStarts[k];
    if (k >= 6 && line == start - 2) return {LineKind::kDelay, k};
    if (k >= 6 && line == start - 1) return {LineKind::kLevel, k};
    if (line >= start && line < start + kBlockLines) return BlockField(k, line - start);
  }
  if (line >= kRouteMaskLine && line < kHiLevelMixLine)
    return {LineKind::kRouteMask, 0, line - kRouteMaskLine};
  if (line == kHiLevelMixLine) return {LineKind::kHiLevelMix};
  const int first = line < kBackMixLine ? kFrontMixLine : kBackMixLine;
  const int firstRow = line < kBackMixLine ? 0 : 8;
  return {LineKind::kMixLevel, firstRow + (line - first) / kMixSlotCount, (line - first) % kMixSlotCount};
}

constexpr int kMaxRouteMask = 0xFFFFFF;
// Counted without the line end. With CR and LF this makes the 51 units per line in
// kMaxPresetFileBytes, so the two must change together.
constexpr int kMaxLineLength = 49;
constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;
constexpr char16_t kByteOrderMark = 0xFEFF;

// The integer a line holds for a field; band Qs are not integers.
int IntegerOf(const PresetFileValues& values, LineField field) {
  // Output is 0 for kinds that belong to no output, so this reference is valid for them too.
  const PresetOutputValues& out = values.Outputs[field.Output];
  switch (field.Kind) {
    case LineKind::kMark:
      return kPresetFileMark;
    case LineKind::kDelay:
      return out.DelayStep;
    case LineKind::kLevel:
      // Level 20 with the phase turned is written as 20 + 128 = 148.
      return out.Level | (out.Phase180 ? static_cast<int>(kLevelPhaseBit) : 0);
    case LineKind::kMaster:
      return values.MasterVolume;
    case LineKind::kBandFreq:
      return out.BandFreqs[field.Index];
    case LineKind::kBandGain:
      return out.BandGains[field.Index];
    // PresetFileBytes prints Qs itself and does not come here for them.
    case LineKind::kBandQ:
      return 0;
    case LineKind::kHighPassType:
      return out.HighPassType;
    case LineKind::kHighPassFreq:
      return out.HighPassFreq;
    case LineKind::kHighPassSlope:
      return out.HighPassSlope;
    case LineKind::kLowPassType:
      return out.LowPassType;
    case LineKind::kLowPassFreq:
      return out.LowPassFreq;
    case LineKind::kLowPassSlope:
      return out.LowPassSlope;
    case LineKind::kRouteMask:
      return values.RouteMasks[field.Index];
    case LineKind::kHiLevelMix:
      return values.HiLevelMixVolume | (values.HiLevelMixOn ? static_cast<int>(kHiLevelMixOnBit) : 0);
    case LineKind::kMixLevel:
      return values.MixLevels[field.Output][field.Index];
  }
  return 0;
}

// A negative number counts as above every range.
constexpr long long kAboveEveryRange = LLONG_MAX;

// The comparison is made in long long, before narrowing, so a large value cannot wrap into the
// range.
int InRange(long long value, int low, int high) {
  if (value > high) return high;
  if (value < low) return low;
  return static_cast<int>(value);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// An optional sign and decimal digits; nullopt for anything else. Numbers too large for a
// long long read as kAboveEveryRange, and so do negative ones.
std::optional<long long> ParseInteger(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches an empty line as well as a sign standing alone.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, as signed overflow is undefined. After 922337203685477580 a digit
    // 7 still fits exactly, while an 8 gives kAboveEveryRange. Once there, the value stays there,
    // but the loop goes on so that a later letter is still refused.
    value = value > (kAboveEveryRange - digit) / 10 ? kAboveEveryRange : value * 10 + digit;
  }
  // "-0" stays 0, while "-5" reads as above every range.
  if (negative && value != 0) return kAboveEveryRange;
  return value;
}

// A finite decimal number (fraction and exponent allowed); nullopt for anything else.
std::optional<double> ParseReal(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes no leading plus, so it is removed. "+-1" keeps its plus and is refused for
  // it.
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text as in "1.5x", the error test covers numbers too large for a
  // double such as "1e999", and isfinite refuses "inf" and "nan", which from_chars accepts.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Stores an integer line's value, brought into its field's range.
void StoreInteger(PresetFileValues& values, LineField field, long long value) {
  PresetOutputValues& out = values.Outputs[field.Output];
  switch (field.Kind) {
    // These two do not arrive from TakeLine, which settles the mark and the Qs itself.
    case LineKind::kMark:
    case LineKind::kBandQ:
      break;
    case LineKind::kDelay:
      out.DelayStep = InRange(value, 0, kMaxDelayStep);
      break;
    case LineKind::kLevel: {
      // The whole byte is limited first, then split. 300 becomes 255: phase on, and the level part
      // is cut to 60. A negative number ends the same way.
      const int byte = InRange(value, 0, 0xFF);
      out.Phase180 = (byte & kLevelPhaseBit) != 0;
      out.Level = InRange(byte & kLevelMask, 0, kLevelOff);
      break;
    }
    case LineKind::kMaster:
      values.MasterVolume = InRange(value, 0, kLevelOff);
      break;
    case LineKind::kBandFreq:
      // 0 becomes 20, but a negative number becomes 20000.
      out.BandFreqs[field.Index] = InRange(value, kMinFreq, kMaxFreq);
      break;
    case LineKind::kBandGain:
      out.BandGains[field.Index] = InRange(value, 0, kGainCodeMax);
      break;
    case LineKind::kHighPassType:
      out.HighPassType = InRange(value, 0, kMaxFilterType);
      break;
    case LineKind::kHighPassFreq:
      out.HighPassFreq = InRange(value, kMinFreq, kMaxFreq);
      break;
    case LineKind::kHighPassSlope:
      out.HighPassSlope = InRange(value, 0, kSlopeOff);
      break;
    case LineKind::kLowPassType:
      out.LowPassType = InRange(value, 0, kMaxFilterType);
      break;
    case LineKind::kLowPassFreq:
      out.LowPassFreq = InRange(value, kMinFreq, kMaxFreq);
      break;
    case LineKind::kLowPassSlope:
      out.LowPassSlope = InRange(value, 0, kSlopeOff);
      break;
    case LineKind::kRouteMask:
      // A number too large becomes the full mask and does not lose its high bits: 16777217 is
      // stored as 16777215, all 24 bits set.
      values.RouteMasks[field.Index] = InRange(value, 0, kMaxRouteMask);
      break;
    case LineKind::kHiLevelMix: {
      // Split as the level line is: 158 gives the switch on and volume 30.
      const int byte = InRange(value, 0, 0xFF);
      values.HiLevelMixOn = (byte & kHiLevelMixOnBit) != 0;
      values.HiLevelMixVolume = InRange(byte & kLevelMask, 0, kLevelOff);
      break;
    }
    case LineKind::kMixLevel:
      values.MixLevels[field.Output][field.Index] = InRange(value, 0, kLevelOff);
      break;
  }
}

// Takes line number `line` (0-based) into values.
PresetFileFault TakeLine(std::string_view text, int line, PresetFileValues& values) {
  if (line >= kPresetFileLineCount) return PresetFileFault::kTooManyLines;
  const LineField field = FieldOfLine(line);
  if (field.Kind == LineKind::kBandQ) {
    const std::optional<double> q = ParseReal(text);
    if (!q) return PresetFileFault::kNoNumber;
    // A Q outside the limits is moved to the nearer one; it is no reason to refuse the file.
    values.Outputs[field.Output].BandQs[field.Index] = std::clamp(*q, kMinQ, kMaxQ);
    return PresetFileFault::kNone;
  }
  const std::optional<long long> value = ParseInteger(text);
  if (field.Kind == LineKind::kMark) {
    // An empty optional is unequal to the mark, so text that is no number in the first line
    // reports kNoMark, not kNoNumber.
    return value == kPresetFileMark ? PresetFileFault::kNone : PresetFileFault::kNoMark;
  }
  if (!value) return PresetFileFault::kNoNumber;
  StoreInteger(values, field, *value);
  return PresetFileFault::kNone;
}

void SetBit(int& bits, int bit, bool on) {
  bits = on ? bits | bit : bits & ~bit;
}

}  // namespace

// Collects the values for saving without bringing them into range; that happens when a file is
// read.
PresetFileValues PresetValuesOf(const ModelTables& model, const DelayStepAccess& delays) {
  PresetFileValues values;
  for (int k = 0; k < kOutputCount; ++k) {
    PresetOutputValues& out = values.Outputs[k];
    out.DelayStep = delays.GetDelayStep(k);
    out.Level = model.OutputVolumes[k];
    // The shift binds tighter than &, so this tests bit k.
    out.Phase180 = (model.PhaseBits & 1 << k) != 0;
    for (int b = 0; b < kBandCount; ++b) {
      out.BandFreqs[b] = model.BandFreqs[k][b];
      out.BandGains[b] = model.BandGains[k][b];
      out.BandQs[b] = model.BandQs[k][b];
    }
    out.HighPassType = model.HighPassTypes[k];
    out.HighPassFreq = model.HighPassFreqs[k];
    out.HighPassSlope = model.HighPassSlopes[k];
    out.LowPassType = model.LowPassTypes[k];
    out.LowPassFreq = model.LowPassFreqs[k];
    out.LowPassSlope = model.LowPassSlopes[k];
    for (int s = 0; s < kMixSlotCount; ++s) values.MixLevels[k][s] = model.MixLevels[k][s];
  }
  values.MasterVolume = model.MasterVolume;
  for (int j = 0; j < kRouteMaskCount; ++j) values.RouteMasks[j] = model.RouteMasks[j];
  // Any value other than 1 counts as off.
  values.HiLevelMixOn = model.HiLevelMixOn == 1;
  values.HiLevelMixVolume = model.HiLevelMixVolume;
  return values;
}

std::string PresetFileBytes(const PresetFileValues& values) {
  std::string text;
  for (int line = 0; line < kPresetFileLineCount; ++line) {
    const LineField field = FieldOfLine(line);
    char number[64];
    // to_chars ignores the locale, so the decimal separator is a point on each PC. A Q of 0.7071
    // is written as "0.707100".
    const auto written =
        field.Kind == LineKind::kBandQ
            ? std::to_chars(number, std::end(number), values.Outputs[field.Output].BandQs[field.Index],
                            std::chars_format::fixed, 6)
            : std::to_chars(number, std::end(number), IntegerOf(values, field));
    text.append(number, written.ptr);
    text += "\r\n";
  }
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  // A zero high byte after each character is all UTF-16LE needs for ASCII: "138" becomes 31 00 33
  // 00 38 00.
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  bytes.append(2, '\0');
  return bytes;
}

PresetFileReading ReadPresetFile(std::span<const BYTE> bytes) {
  PresetFileReading reading;
  // Empties Values, so that a half-read file cannot be applied by mistake.
  const auto fail = [&reading](PresetFileFault fault, int line) {
    reading.Fault = fault;
    reading.Line = line;
    reading.Values = {};
    return reading;
  };
  const std::size_t units = bytes.size() / 2;
  const auto unitAt = [bytes](std::size_t i) {
    // The low byte comes first: 31 00 gives 0x0031, the digit 1.
    return static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  };
  if (units > 0 && unitAt(0) == kByteOrderMark) return fail(PresetFileFault::kByteOrderMark, 1);

  std::string text;
  int line = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = unitAt(i);
    if (unit == 0) break;
    if (unit == kCr) {
      // A CR at the very end of the text, or right before the zero unit, passes as a line end;
      // followed by anything else but LF it is a fault.
      if (i + 1 < units && unitAt(i + 1) != 0) {
        if (unitAt(i + 1) != kLf) return fail(PresetFileFault::kBadLineEnd, line + 1);
        // Steps over the LF, so the LF test further down sees just those without a CR before them.
        ++i;
      }
      if (const PresetFileFault fault = TakeLine(text, line, reading.Values);
          fault != PresetFileFault::kNone) {
        return fail(fault, line + 1);
      }
      ++line;
      text.clear();
      continue;
    }
    if (unit == kLf) return fail(PresetFileFault::kBadLineEnd, line + 1);
    // Tested before the cast to char, which would otherwise fold a wide character onto some ASCII
    // one.
    if (unit > 0x7F) return fail(PresetFileFault::kNoNumber, line + 1);
    text += static_cast<char>(unit);
    // Checked after each character, so text never grows past 50 however long the line is, and the
    // length is reported before the content is looked at.
    if (text.size() > kMaxLineLength) return fail(PresetFileFault::kLineTooLong, line + 1);
  }
  // Handles a last line without its line end. After a closing CR LF text is empty and no extra
  // line is counted.
  if (!text.empty()) {
    if (const PresetFileFault fault = TakeLine(text, line, reading.Values); fault != PresetFileFault::kNone) {
      return fail(fault, line + 1);
    }
    ++line;
  }
  if (line < kPresetFileLineCount) return fail(PresetFileFault::kTooFewLines, line);
  return reading;
}

// Expects values from a reading without a fault: nothing is limited here, and the arrays are
// copied element by element.
SystemBlockChanges ApplyPresetValues(const PresetFileValues& values, ModelTables& model,
                                     DelayStepAccess& delays) {
  for (int k = 0; k < kOutputCount; ++k) {
    const PresetOutputValues& out = values.Outputs[k];
    delays.SetDelayStep(k, out.DelayStep);
    SetBit(model.PhaseBits, 1 << k, out.Phase180);
    model.OutputVolumes[k] = out.Level;
    // The mute mark follows the level: 60 sets it, any other level clears it, so a mute from
    // before the load does not survive.
    SetBit(model.MuteBits, MuteBitOf(k), out.Level == kLevelOff);
    for (int b = 0; b < kBandCount; ++b) {
      model.BandFreqs[k][b] = out.BandFreqs[b];
      model.BandGains[k][b] = out.BandGains[b];
      model.BandQs[k][b] = out.BandQs[b];
      // The index is derived from the Q just stored; the file does not carry it, and the two must
      // match.
      model.BandQIndex[k][b] = QIndexOf(out.BandQs[b]);
    }
    model.HighPassTypes[k] = out.HighPassType;
    model.HighPassFreqs[k] = out.HighPassFreq;
    model.HighPassSlopes[k] = out.HighPassSlope;
    model.LowPassTypes[k] = out.LowPassType;
    model.LowPassFreqs[k] = out.LowPassFreq;
    model.LowPassSlopes[k] = out.LowPassSlope;
  }
  model.MasterVolume = values.MasterVolume;
  SetBit(model.MuteBits, 1 << kMasterMuteBit, values.MasterVolume == kLevelOff);

  SystemBlockChanges changes;
  for (int j = 0; j < kRouteMaskCount; ++j) {
    // Compared before it is overwritten, as the caller is told about real changes alone.
    if (values.RouteMasks[j] == model.RouteMasks[j]) continue;
    model.RouteMasks[j] = values.RouteMasks[j];
    // RouteRows has one bit per output, so a change in row 3 sets bit 3, value 8. Masks after the
    // twelfth are stored but not reported.
    if (j < kOutputCount) changes.RouteRows |= 1 << j;
  }
  const BYTE on = values.HiLevelMixOn ? 1 : 0;
  // Has to stand before the assignment below, which would make both sides equal.
  changes.HiLevelMixSwitched = on != model.HiLevelMixOn;
  model.HiLevelMixOn = on;
  model.HiLevelMixVolume = values.HiLevelMixVolume;
  for (int k = 0; k < kOutputCount; ++k) {
    for (int s = 0; s < kMixSlotCount; ++s) model.MixLevels[k][s] = values.MixLevels[k][s];
  }

  // The file stores each output by itself and knows no coupling; bridges or links left over would
  // tie together outputs that now hold separate values.
  model.Bridge12 = 0;
  model.Bridge34 = 0;
  model.FourOutputMode = 0;
  model.Bridge56 = 0;
  model.Bridge78 = 0;
  model.Bridge910 = 0;
  model.Bridge1112 = 0;
  for (int& mask : model.LinkMasks) mask = 0;
  return changes;
}
