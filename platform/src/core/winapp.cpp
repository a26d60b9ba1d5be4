/*
 * Tracks the current application object, which registers itself when constructed. RunApp needs
 * that object to exist and calls its InitInstance and then its ExitInstance; the main window and
 * title are read through it too.
 */
#include "platform/winapp.h"

#include "platform/display.h"
#include "platform/strings.h"
#include "platform/wnd.h"

#include <optional>
#include <string_view>

namespace {
CWinApp* TheApplication = nullptr;

CWnd* ApplicationMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_hInstance(AfxGetInstanceHandle()), m_pszAppName(appName) {
  TheApplication = this;
}

CWinApp::~CWinApp() {
  // A later application may have taken the place, and it must stay registered.
  if (TheApplication == this) TheApplication = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  return 0;
}

void CWinApp::SetRegistryKey(LPCWSTR) {}

CWinApp* AfxGetApp() {
  return TheApplication;
}

HINSTANCE AfxGetInstanceHandle() {
  // Only its address matters, as a non-null value that stays the same for the whole process.
  static char module;
  return reinterpret_cast<HINSTANCE>(&module);
}

namespace platform {

int RunApp() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  SetMainWndProvider(ApplicationMainWnd);
  app->InitInstance();
  return app->ExitInstance();
}

std::wstring ApplicationTitle() {
  CWinApp* app = AfxGetApp();
  // The application's name comes first, then the string resource, then the desktop name; empty
  // text counts as missing.
  if (app != nullptr && app->m_pszAppName != nullptr && *app->m_pszAppName != L'\0') return app->m_pszAppName;
  if (std::optional<std::wstring_view> title = FindString(AFX_IDS_APP_TITLE)) {
    if (!title->empty()) return std::wstring(*title);
  }
  return DesktopName();
}

}  // namespace platform
