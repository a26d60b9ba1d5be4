// Test seams of message boxes and file dialogs: a test reply sees every box or dialog the
// program opens and may answer it in place of a person, so no window is shown.
//
// A test reply runs on the thread that opened the box (a worker thread's box included)
// and returns the answer, or nothing to let the real window open. Install one with the
// Set function; an empty function removes it. A box opened while no test reply is installed
// goes to the unexpected-box reply, where one is installed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/cstring.h"
#include "platform/winuser.h"

namespace platform::test {

struct MessageBoxRequest {
  HWND Owner = nullptr;
  CString Text;
  CString Caption;
  UINT Type = 0;
  LANGID Language = 0;  // the language the buttons are captioned in
  bool OnUiThread = true;
};
using MessageBoxReply = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxReply(MessageBoxReply reply);
// The reply to the boxes that open while no test reply is installed: a test program installs
// one for all its tests, so that a box no test expects is told at once instead of waiting for a
// person who never comes. The test reply a test installs for the boxes it expects comes first,
// and once it is removed this one answers again.
void SetUnexpectedMessageBoxReply(MessageBoxReply reply);
// A test reply that answers no box: each opens as a window, for a test that works the boxes
// themselves (clicks, keys, pictures).
inline std::optional<int> OpenEveryBox(const MessageBoxRequest&) {
  return std::nullopt;
}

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
  DWORD flags = 0;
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
