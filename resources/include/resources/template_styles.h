// The window styles the dialog templates share.
#pragma once

#include "platform/winuser.h"

// A visible skinned button that the dialog draws itself and that takes the focus by Tab.
constexpr DWORD kOwnerDrawn = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
