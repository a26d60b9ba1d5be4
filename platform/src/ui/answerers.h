// The installed answerers of message boxes and file dialogs (platform/ui_answerers.h).
#pragma once

#include "test_support/ui_answerers.h"

namespace platform::ui {

std::optional<int> AskMessageBoxAnswerer(const test::MessageBoxRequest& request);
std::optional<test::FileDialogAnswer> AskFileDialogAnswerer(const test::FileDialogRequest& request);

}  // namespace platform::ui
