// Test seams of message boxes (message_box_replies.h) and file dialogs: a test reply sees every
// dialog the program opens and may answer it in place of a person, so no window is shown.
//
// A test reply runs on the thread that opened the dialog and returns the answer, or nothing to
// let the real window open. Install one with the Set function; an empty function removes it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/cstring.h"
#include "platform/winuser.h"
#include "test_support/message_box_replies.h"

namespace platform::test {

struct FileFilter {
  CString Description;
  CString Pattern;  // as given, e.g. "*.txt" or "*.txt;*.c"
};

struct FileDialogRequest {
  bool Open = true;
  HWND Owner = nullptr;
  CString Title;       // as shown: the given title, else "Open" / "Save As" in the language
  CString FilterText;  // the "desc|pattern|...||" string as given
  std::vector<FileFilter> Filters;
  CString DefaultExtension;
  CString FileName;  // the default file name
  DWORD Flags = 0;
  CString Folder;   // the folder the dialog starts in
  int Attempt = 1;  // 2, 3 ...: asked again after the overwrite question was answered No
};

struct FileDialogAnswer {
  int Result = IDCANCEL;  // IDOK or IDCANCEL
  // The name typed or chosen: absolute, or relative to the request's folder. The dialog
  // then applies its rules to it (default extension, overwrite question, file must exist).
  CString Path;
  int FilterIndex = 1;  // 1-based, the filter chosen
};
using FileDialogReply = std::function<std::optional<FileDialogAnswer>(const FileDialogRequest&)>;
void SetFileDialogReply(FileDialogReply reply);

}  // namespace platform::test
