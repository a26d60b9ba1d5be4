// The installed test reply of file dialogs (test_support/ui_test_replies.h).
#pragma once

#include "test_support/ui_test_replies.h"

namespace platform::ui {

std::optional<test::FileDialogAnswer> AskFileDialogReply(const test::FileDialogRequest& request);

}  // namespace platform::ui
