// Test seams of message boxes and file dialogs: an answerer sees every box or dialog the
// program opens and may answer it in place of a person, so no window is shown.
//
// An answerer runs on the thread that opened the box (a worker thread's box included)
// and returns the answer, or nothing to let the real window open. Install one with the
// Set function; an empty function removes it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/cstring.h"
#include "platform/winuser.h"

namespace platform::test {

struct MessageBoxRequest {
  HWND owner = nullptr;
  CString text;
  CString caption;
  UINT type = 0;
  LANGID language = 0;  // the language the buttons are captioned in
  bool onUiThread = true;
};
using MessageBoxAnswerer = std::function<std::optional<int>(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

struct FileFilter {
  CString description;
  CString pattern;  // as given, e.g. "*.txt" or "*.txt;*.c"
};

struct FileDialogRequest {
  bool open = true;
  HWND owner = nullptr;
  CString title;       // as shown: the given title, else "Open" / "Save As" in the language
  CString filterText;  // the "desc|pattern|...||" string as given
  std::vector<FileFilter> filters;
  CString defaultExtension;
  CString fileName;  // the default file name
  DWORD flags = 0;
  CString folder;   // the folder the dialog starts in
  int attempt = 1;  // 2, 3 ...: asked again after the overwrite question was answered No
};

struct FileDialogAnswer {
  int result = IDCANCEL;  // IDOK or IDCANCEL
  // The name typed or chosen: absolute, or relative to the request's folder. The dialog
  // then applies its rules to it (default extension, overwrite question, file must exist).
  CString path;
  int filterIndex = 1;  // 1-based, the filter chosen
};
using FileDialogAnswerer = std::function<std::optional<FileDialogAnswer>(const FileDialogRequest&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

}  // namespace platform::test
