// The application object. The program defines one object of a class derived from
// CWinApp; main hands control to platform::RunApp, which drives it: InitInstance
// (a dialog-based program runs its main window modally in there and returns FALSE),
// then ExitInstance, whose result is the process's exit code.
#pragma once

#include "platform/strings.h"
#include "platform/windef.h"
#include "platform/wintypes.h"

#include <string>

class CWnd;

// The string of the application's title, taken when the application object has no name.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

// Restart-manager support flags; accepted and kept, the layer restarts nothing.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

class CWinApp {
 public:
  // Becomes the process's application object (AfxGetApp).
  explicit CWinApp(LPCWSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The base start-up; returns TRUE.
  virtual BOOL InitInstance();
  // The base shutdown; returns the exit code 0.
  virtual int ExitInstance();

  // Accepted for the framework's manner; nothing is ever stored in a registry.
  void SetRegistryKey(LPCWSTR key);
  // The icon resource id (shared, lives for the run), or nullptr.
  HICON LoadIcon(UINT id) const;

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance;  // AfxGetInstanceHandle
  LPCWSTR m_pszAppName;   // nullptr: the title comes from AFX_IDS_APP_TITLE (ApplicationTitle)
  DWORD m_dwRestartManagerSupportFlags = 0;
};

// The application object, or nullptr when the program has none.
CWinApp* AfxGetApp();
// The program's module handle: one fixed value, never null (there is one module).
HINSTANCE AfxGetInstanceHandle();

namespace platform {

// Runs the application object: InitInstance, then ExitInstance; returns its exit code.
// From then on AfxGetMainWnd answers the application's m_pMainWnd, from any thread.
// The layer runs no message loop of its own after InitInstance: the program's main
// window runs its own modal loop inside InitInstance. Returns -1 without an
// application object.
int RunApp();

// The application's title, as the framework's message boxes show it: the application object's
// name, else the string AFX_IDS_APP_TITLE in the calling thread's UI language, else the program's
// desktop name.
std::wstring ApplicationTitle();

}  // namespace platform
