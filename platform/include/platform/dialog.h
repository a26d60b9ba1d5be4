// Dialogs made from dialog templates (platform/dialog_template.h): CDialog, CDialogEx,
// and dialog data exchange.
//
// DoModal: the owner (GetSafeOwner of the parent; the main window for NULL) is disabled
// while the dialog runs, but its timers and every other message of the thread keep
// being handled. The dialog window and its controls are made from the template in the
// calling thread's UI language, WM_INITDIALOG runs OnInitDialog (base: DoDataExchange;
// TRUE lets the layer focus the first tab stop), then the dialog is shown and its loop
// runs until EndDialog. EndDialog hides the dialog at once and ends its loop; DoModal
// returns when control has come back to that loop (a dialog ended from inside a
// nested loop returns after the nested loop). WM_CLOSE of a dialog posts
// WM_COMMAND IDCANCEL; IDOK and IDCANCEL commands run the virtual OnOK and OnCancel.
#pragma once

#include "platform/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  bool Failed = false;
  // The control `id` of the dialog (nullptr when there is none).
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Validation failed: UpdateData returns FALSE.
  void Fail() { Failed = true; }
};

// Attaches `control` to the dialog's control `id` (SubclassWindow), once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
// Limits the edit to `count` characters (EM_LIMITTEXT) when loading; checks when saving.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // IDOK, IDCANCEL (or what EndDialog gave); -1 when the template does not exist.
  virtual INT_PTR DoModal();
  // A modeless dialog (shown when the template says WS_VISIBLE).
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL OnInitDialog();
  void EndDialog(int result);

  void MapDialogRect(LPRECT rect) const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  // Creates the dialog window and its controls from the template and runs WM_INITDIALOG.
  BOOL CreateFromTemplate(HWND owner);

  DECLARE_MESSAGE_MAP()

 public:
  // Whether DoModal's loop is still to run (EndDialog clears it).
  bool IsModalLoopRunning() const { return ContinueModal; }

 private:
  int ModalResult = -1;
  bool ContinueModal = false;
};

class CDialogEx : public CDialog {
 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};

namespace platform {
// The five size classes of the display: DPI below 110, 132, 158, 188, and from 188.
constexpr int kDialogDpiClassCount = 5;
int DialogDpiClass(int dpi);
// Dialog units to pixels for a template font at a DPI, through one table of base units
// per template font and DPI class (never a measured font): 9 points (7, 14), (8, 18),
// (10, 22), (12, 25), (13, 29) for classes 0..4; 8 points 6 x 13 at class 0, grown with
// the class's DPI (120, 144, 168, 192) / 96; other sizes the 8-point row times points / 8.
// x = dlu * baseX / 4 and y = dlu * baseY / 8, rounded.
SIZE DialogBaseUnits(int fontPoints, int dpi);
RECT DialogUnitsToPixels(const RECT& dlu, int fontPoints, int dpi);

// The dialog manager's keyboard handling as IsDialogMessageW runs it. The ui module may
// replace it with a fuller one (default-button handling, group keys, WM_GETDLGCODE
// answers of its controls); the default here: Enter -> WM_COMMAND of the default id
// (IDOK unless DM_SETDEFID set another), Esc -> WM_COMMAND IDCANCEL, Tab / Shift+Tab ->
// the next / previous WS_TABSTOP control, unless the focused control's WM_GETDLGCODE
// wants the key; every other key or character is translated and dispatched to
// msg.hwnd. Returns TRUE when the message was handled.
using DialogMessageHandler = BOOL (*)(HWND dialog, MSG* msg);
void SetDialogMessageHandler(DialogMessageHandler handler);
BOOL DefaultDialogMessageHandler(HWND dialog, MSG* msg);
}  // namespace platform
