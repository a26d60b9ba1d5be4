// Globally unique identifiers, as device interface classes are named.
#pragma once

#include "platform/wintypes.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using LPGUID = GUID*;
using LPCGUID = const GUID*;

// The three integer fields are compared first, so the eight bytes of Data4 are walked only when
// those agree, and the first differing byte ends the loop.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline BOOL IsEqualGUID(const GUID& a, const GUID& b) {
  return a == b ? TRUE : FALSE;
}
