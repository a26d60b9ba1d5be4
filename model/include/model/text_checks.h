// The checks that turn typed EQ and crossover text into the model, for the selected output
// (CurrentChannel). They show nothing and touch no control: on 0 (rejected, or equal to the
// stored value) the caller re-makes the box's text from the model. Only '0'..'9' count as
// digits and '.' as the point.
#pragma once

#include "platform/cstring.h"

#include <optional>

// Frequency kinds of CheckFreqText.
constexpr int kHighPassTarget = 1;
constexpr int kLowPassTarget = 2;

// A whole number of Hz, 20..20000, of digits alone (leading zeros allowed) and at most 7
// characters: into HighPassFreqs (target 1), LowPassFreqs (2) or BandFreqs of the band (any
// other target), then passed on to the coupled outputs. 1 when a new value was stored.
int CheckFreqText(CString text, int band, int target);

// An EQ gain in dB, +15.0..-15.0, read from the first five characters: an optional leading '-'
// for a cut, digits and one point, not first; four or more characters need the point second or
// third. Digits after the first decimal are dropped toward 0 dB. Stores the gain code of the
// band (not passed on: the caller links it). 1 when a new code was stored.
int CheckGainText(int band, const CString& text);

// An EQ Q, 0.1..10, read from the first five characters as the gain, without a sign. Stored as
// typed, with BandQIndex the first QSteps entry not below it (not passed on). True when a new Q
// was stored.
bool CheckQText(int band, const CString& text);

// What a frequency box does with its typed text, in a box or in the window that owns it: commits
// it through CheckFreqText and, when nothing new was stored, gives the text to show in its place
// (FrequencyText of the stored value). Nothing when the typed text was taken and stays as typed,
// or when there is no such frequency.
std::optional<CString> CommitFreqText(const CString& typed, int band, int target);

// What a gain box does with its typed text: commits it through CheckGainText and passes a new
// code on to the coupled outputs (LinkBandGain); shown becomes the text to show in every case
// (FormatEqGain's). True when a new code was stored, and the band's slider is then to move.
bool CommitGainText(int band, const CString& typed, CString& shown);
