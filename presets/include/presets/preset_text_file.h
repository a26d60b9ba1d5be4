// The preset text file: what the PC keeps of every parameter of the twelve outputs, the master
// volume, the routing, the high-level mix and the input-mix levels.
//
// The file is 1423 lines of decimal numbers in UTF-16LE without a byte-order mark, each line
// ending with CR LF, the text followed by one zero unit. Line 0 is the mark 138; the others
// carry no keys, their order is fixed. Integers are written as "%d", band Qs as "%lf" (six
// decimals). Users keep and exchange these files, so the bytes never change.
//
// A file is read whole into PresetFileValues before anything reaches the model: a file that is
// not complete and well formed yields a fault and leaves the model as it was. Every value read
// is brought into its range on the way in.
#pragma once

#include "model/decode.h"
#include "model/delay_steps.h"
#include "model/model.h"
#include "platform/wintypes.h"

#include <span>
#include <string>

constexpr int kPresetFileLineCount = 1423;
constexpr int kPresetFileMark = 138;

// One output as the file holds it.
struct PresetOutputValues {
  int DelayStep = 0;
  int Level = 0;  // OutputVolumes
  bool Phase180 = false;
  int BandFreqs[kBandCount] = {};
  int BandGains[kBandCount] = {};
  double BandQs[kBandCount] = {};
  int HighPassType = 0;
  int HighPassFreq = 0;
  int HighPassSlope = 0;
  int LowPassType = 0;
  int LowPassFreq = 0;
  int LowPassSlope = 0;

  bool operator==(const PresetOutputValues&) const = default;
};

struct PresetFileValues {
  PresetOutputValues Outputs[kOutputCount];
  int MasterVolume = 0;
  int RouteMasks[kRouteMaskCount] = {};
  bool HiLevelMixOn = false;
  int HiLevelMixVolume = 0;
  int MixLevels[kOutputCount][kMixSlotCount] = {};

  bool operator==(const PresetFileValues&) const = default;
};

// What the file would hold of the model and the delay steps now, values as they stand.
PresetFileValues PresetValuesOf(const ModelTables& model, const DelayStepAccess& delays);

// The file's bytes for values: 2 x (characters) + 2 bytes.
std::string PresetFileBytes(const PresetFileValues& values);

enum class PresetFileFault {
  kNone,
  kByteOrderMark,  // the text starts with U+FEFF
  kNoMark,         // line 1 is not the number 138
  kBadLineEnd,     // a line ends with CR or LF alone
  kLineTooLong,    // a line of 50 characters or more
  kNoNumber,       // a line that is not one decimal number (empty, text, not a finite Q)
  kTooFewLines,    // the text ends before line 1423
  kTooManyLines,   // a line after line 1423
};

struct PresetFileReading {
  PresetFileFault Fault = PresetFileFault::kNone;
  // The line the fault was found in, counted from 1 as an editor shows it; for kTooFewLines
  // the number of lines the file has.
  int Line = 0;
  // Valid only without a fault.
  PresetFileValues Values;
};

// A reader of a file need not take more bytes than these: any text longer than a preset file's
// longest is refused within them.
constexpr std::size_t kMaxPresetFileBytes = 2 * (kPresetFileLineCount * 51 + 1);

// Reads a whole file. The text is the bytes as little-endian 16-bit units up to the first zero
// unit or the end (a last odd byte is dropped). Lines end with CR LF; the last line may lack
// it. Around a number only blanks and tabs may stand; a unit outside ASCII is no digit.
// Values are brought into range, a negative number counting as above every range: delays to
// 0..599; a level line (bit 7 the phase) to 0..255, then its level to 0..60; the master, the
// high-level mix volume (bit 7 the switch, after the same 0..255 rule) and the mix levels to
// 0..60; frequencies to 20..20000 Hz; gain codes to 0..300; Qs to 0.1..10; types to 0..1;
// slopes to 0..7; routing masks to the 24 bits the device carries.
PresetFileReading ReadPresetFile(std::span<const BYTE> bytes);

// Puts values into the model and the delay steps: EQ (with each Q's QSteps index), crossover,
// delay, level, phase and mute marks of every output, the master with its mute mark, the
// routing masks, the high-level mix and the mix levels. A complete file also ends every
// coupling: bridges, four-output mode and link groups are cleared. The view copies, the saved
// levels and gains and the selected output are kept. Returns the routing rows and the
// high-level mix switch that changed, for the caller's repaint.
SystemBlockChanges ApplyPresetValues(const PresetFileValues& values, ModelTables& model,
                                     DelayStepAccess& delays);
