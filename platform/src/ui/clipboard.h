// The clipboard of the program's own text: what an edit copies or cuts, another pastes.
#pragma once

#include <string>

namespace platform::ui {

void SetClipboardText(std::wstring text);
std::wstring ClipboardText();

}  // namespace platform::ui
