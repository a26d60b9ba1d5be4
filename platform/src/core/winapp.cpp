#include "platform/winapp.h"

#include "platform/wnd.h"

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

}  // namespace platform
