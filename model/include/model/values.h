// How parameter values look as text, how typed text becomes a value, and how one arrow key or
// wheel notch moves a value. The functions work on the parameter model directly; the output
// level steppers and parsers also copy the new level to the coupled outputs.
//
// Texts are CStrings. A parser reads whole characters: only ASCII digits, signs, points and the
// letters named count as such. UI thread only.
#pragma once

#include "platform/cstring.h"
#include "platform/wintypes.h"
#include "platform/winuser.h"

#include <functional>

// Text of an EQ gain code: '0.0', '12.7', '-0.5'; no unit, no plus sign. A code outside 0..300
// leaves the text as it was.
void FormatGainCode(CString& text, int code);
// FormatGainCode of BandGains of the selected output.
void FormatEqGain(CString& text, int band);
// Text of a frequency in whole Hz: its decimal digits.
CString FrequencyText(int hz);
// The gain code of a gain in dB as the curve view keeps it: 150 - 10 x dB in double precision,
// truncated toward zero and kept within 0..300. Every code handed to the view comes back as
// itself.
int GainCodeOfViewGain(double gainDb);
// '0dB', 'OFF' at 60, else '-12dB'.
void FormatOutputVolume(CString& text, int output);
// 'OFF' at 60 and above, else '0dB', '-12dB'.
void FormatMasterVolume(CString& text);
// '0dB', '-1dB'..'-60dB' (never 'OFF'); empty above 60.
void FormatMixLevel(CString& text, int output, int inputBit);
// Milliseconds, or centimetres (ms x 34) when the flag is set or DelayUnit is centimetres.
double DelayToUnits(int step, BOOL centimetres);
// DelayToUnits with three decimals: step 48 is '1.000' ms or '34.000' cm.
void FormatDelay(const int* step, CString& text, BOOL centimetres);

// Hands the mix level to the slider (when one is given; it sets its position and repaints) and
// formats the text.
void ShowMixLevel(const std::function<void(int position)>& slider, CString& text, int output, int inputBit);
// MixLevels of the output at the bit's slot = level, unchecked.
void StoreMixLevel(int output, int inputBit, int level);

// VK_DOWN adds one dB of attenuation, VK_UP takes one away, within 0..60. Input bit 0 steps
// the output level and copies it to the coupled outputs; another bit steps that mix level.
// Returns 0 at a bound, else 1 (also for a key that is not an arrow).
int StepLevel(UINT key, int output, int inputBit);
// VK_UP lengthens the delay up to 599, VK_DOWN shortens it down to 0; 0 at a bound, else 1.
int StepDelay(UINT key, int* step);
// Steps BandQIndex of the selected output's band and takes its Q from QSteps; 0 at a bound,
// else 1 (a key that is not an arrow changes nothing).
int StepQIndex(UINT key, int band);
// A wheel notch of exactly +120 or -120 (low 16 bits, signed) as VK_UP or VK_DOWN; TRUE only
// when the Q moved.
BOOL WheelQIndex(int delta, int band);

// Reads a typed level: 'OFF' (any case) 60, '-' and one or two digits below 60, '0'; the text
// is cut at its first 'd' ('-5dB' of at most 3 characters). Returns 1 when a new value was
// stored (an output level then also reaches the coupled outputs), 0 when rejected or equal. A
// text longer than 3 characters is not read: 0, nothing stored, nothing copied.
int ParseLevelText(const CString& text, int output, int inputBit);
// Reads a typed delay in ms (first 6 characters) or cm (first 8; also when the flag is set):
// digits and points only. The step becomes the smallest whose shown value is not below the
// typed one (599 when none) and the text is rewritten for it; returns 1. A text with another
// character returns 0 and changes nothing.
int ParseDelayText(int* step, CString& text, BOOL centimetres);
