// The standard controls of the ui module: their window classes.
#pragma once

#include "platform/winuser.h"

namespace platform {

// Registers "Edit", "Button", "Static", "ComboBox", "ComboLBox", "msctls_trackbar32" and
// "msctls_progress32", and installs the framework's error box for exceptions. Runs by
// itself when the program starts; calling it again does nothing.
void RegisterStandardControls();

}  // namespace platform
