// A name as the device keeps it (preset names, output channel names): the text in the system
// ANSI code page, zero-filled to its 20 bytes, cut before the first character that no longer
// fits whole.
#pragma once

#include "platform/cstring.h"
#include "protocol/commands.h"

DeviceName DeviceNameBytes(const CString& name);

// The text of a 20-byte name: its bytes up to the first zero (all 20 when it has none),
// converted from the system ANSI code page.
CString DeviceNameText(const DeviceName& bytes);
