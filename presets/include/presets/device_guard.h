// The check before every device action of the user (a device preset loaded or stored, an output
// renamed, the input source chosen, the factory reset, the no-signal mute switch, a firmware
// upgrade): nothing of it may wait for a device that connects later, so without a device ready
// (link/link_presence.h) the action is refused and the user told why. UI thread.
#pragma once

#include "platform/wnd.h"

// False while a device is ready. Otherwise true, after the message "No device is connected" in
// the UI language, owned by owner.
bool RefusedWithoutDevice(CWnd& owner);
