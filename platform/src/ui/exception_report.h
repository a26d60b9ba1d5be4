// The framework's error box for an exception that left a message handler: the
// exception's message in an OK box with a warning icon.
#pragma once

#include "platform/exception.h"

namespace platform::ui {

int ShowExceptionBox(const CException& exception, UINT type, UINT messageId);

}  // namespace platform::ui
