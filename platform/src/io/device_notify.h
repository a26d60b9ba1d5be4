// Announcing device removals to the windows registered for them.
#pragma once

#include "platform/guid.h"

#include <string_view>

namespace platform::io {

// Delivers DBT_DEVICEREMOVECOMPLETE for the interface path to every window registered for
// its class. Call with no lock held: delivery may wait for the window's thread.
void NotifyDeviceRemoved(const GUID& interfaceClass, std::wstring_view path);

}  // namespace platform::io
