/*
 * Starts the application and runs its whole life inside one modal dialog. Startup brings up GDI+,
 * then notes whether the system is older than major version 6, then settles the interface
 * language, and only then builds the dialog, which receives the link settings. The language step
 * reads the version flag, so those two must keep their order.
 */
#include "app/veltra.h"
#include "resources/resource_ids.h"

#include "app/veltradlg.h"
#include "platform/fileio.h"
#include "platform/gdiplus.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/sysinfo.h"
#include "platform/thread_language.h"

namespace {

// Where the language file is looked for, in this order; only the first that exists
// counts.
constexpr LPCWSTR kLanguageFiles[] = {L"C:\\DspLanguage.ini", L"D:\\DspLanguage.ini", L"DspLanguage.ini"};

// Reads the file's first two bytes as a little-endian LANGID; bytes the file lacks
// stay 0. False when the file cannot be opened.
bool ReadLanguageFile(LPCWSTR path, LANGID* language) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The low byte comes first: bytes 04 08 give 0x0804.
  BYTE bytes[2] = {0, 0};
  DWORD read = 0;
  ReadFile(file, bytes, sizeof bytes, &read, nullptr);
  CloseHandle(file);
  *language = MAKEWORD(bytes[0], bytes[1]);
  return true;
}

}  // namespace

CVeltraApp::CVeltraApp() {
  m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL CVeltraApp::InitInstance() {
  CWinApp::InitInstance();
  Gdiplus::GdiplusStartupInput gdiplusStartupInput;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusStartupInput, nullptr);
  SetRegistryKey(L"应用程序向导生成的本地应用程序");
  DetectLegacyWindows();
  SelectUiLanguage();

  CVeltraDlg dlg;
  dlg.UseLinkSettings(Link);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog has already closed here, so FALSE leaves no main message loop to run.
  return FALSE;
}

int CVeltraApp::ExitInstance() {
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  return CWinApp::ExitInstance();
}

int CVeltraApp::DetectLegacyWindows() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExW(&info);
  LegacyWindows = info.dwMajorVersion < 6 ? 1 : 0;
  return 1;
}

void CVeltraApp::SelectUiLanguage() {
  bool found = false;
  for (LPCWSTR path : kLanguageFiles) {
    // A file that exists but cannot be opened still ends the search, and the system language then
    // decides.
    if (!PathFileExistsW(path)) continue;
    found = ReadLanguageFile(path, &UiLanguageId);
    break;
  }
  if (found) {
    // Any id other than kEnglish, even 0 from an empty file, chooses Chinese, while UiLanguageId
    // keeps the value read.
    UiLanguageChoice = UiLanguageId == kEnglish ? LanguageChoice::kEnglish : LanguageChoice::kChinese;
  } else {
    UiLanguageId = PRIMARYLANGID(GetSystemDefaultLangID()) == LANG_CHINESE ? kChinese : kEnglish;
    UiLanguageChoice = LanguageChoice::kAutomatic;
  }
  if (LegacyWindows == 1)
    SetThreadLocale(UiLanguageId);
  else
    SetThreadUILanguage(UiLanguageId);
}
