// CFileDialog: the open and save file dialogs, drawn and driven like the layer's other
// modal windows (a folder box, the list of folders and of the files the chosen filter
// matches, a file name box, the filter box, OK and Cancel, captioned in the thread's UI
// language).
//
// The filter is the framework's "desc|pattern|desc|pattern||" string; patterns may hold
// several ';'-separated wildcards. A typed name without an extension gets one: the chosen
// filter's when it names exactly one ("*.c" adds ".c"), else the default extension (so
// "*.*" with "txt" adds ".txt"). OFN_OVERWRITEPROMPT asks (Yes/No) before a save dialog
// returns a file that exists; OFN_FILEMUSTEXIST makes an open dialog refuse a missing
// file; without it an open dialog returns any name (opening it is the caller's business).
// OFN_HIDEREADONLY is accepted; no read-only box is ever shown. Paths are returned in the
// system's form (absolute, '/' separators).
//
// The test seam test_support/ui_test_replies.h can answer the dialog instead of a person.
#pragma once

#include "platform/dialog.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAMEW {
  DWORD lStructSize = sizeof(OPENFILENAMEW);
  HWND hwndOwner = nullptr;
  LPCWSTR lpstrFilter = nullptr;  // '\0'-separated pairs, as the dialog keeps its filter
  DWORD nFilterIndex = 1;         // 1-based
  LPWSTR lpstrFile = nullptr;     // the chosen path after OK
  DWORD nMaxFile = 0;
  LPCWSTR lpstrInitialDir = nullptr;
  LPCWSTR lpstrTitle = nullptr;  // null: "Open" / "Save As" in the UI language
  DWORD Flags = 0;
  LPCWSTR lpstrDefExt = nullptr;
};
using OPENFILENAME = OPENFILENAMEW;

class CFileDialog : public CDialog {
 public:
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  ~CFileDialog() override;

  // IDOK with a path, or IDCANCEL.
  INT_PTR DoModal() override;

  CString GetPathName() const { return Path; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;

  OPENFILENAMEW m_ofn;

 private:
  bool Open;
  CString DefaultExtension;
  CString FileName;
  CString FilterText;
  std::wstring FilterBuffer;
  wchar_t FileBuffer[1024] = {};
  CString Path;
};
