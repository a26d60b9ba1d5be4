// The items of the program's combo boxes that more than one window fills: the crossover filter
// types and slopes, in the order of their codes, as the main window and the filter dialog list them.
#pragma once

#include "platform/cstring.h"
#include "resources/resource_ids.h"

// A combo box item: a string of the table (String != 0) or a literal text.
struct ComboItem {
  UINT String;
  const wchar_t* Text;
};

inline constexpr ComboItem kFilterTypeItems[] = {{kButterworthString, nullptr}, {kBesselString, nullptr}};
inline constexpr ComboItem kFilterSlopeItems[] = {
    {0, L"12dB/Oct"}, {0, L"18dB/Oct"}, {0, L"24dB/Oct"}, {0, L"30dB/Oct"},
    {0, L"36dB/Oct"}, {0, L"42dB/Oct"}, {0, L"48dB/Oct"}, {kSlopeOffString, nullptr}};

// The item's text as its list shows it, in the calling thread's UI language. The table writes
// "OFF" with blanks in front; every item of a list starts at its margin, so they are dropped.
CString ComboItemText(const ComboItem& item);
