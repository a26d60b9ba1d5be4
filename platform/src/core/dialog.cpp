// The dialog manager: dialog windows from templates, their class procedure, the
// keyboard handling, dialog units, and CDialog with data exchange.
#include "core_internal.h"

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal.h"
#include "platform/window_class.h"

#include <atomic>
#include <mutex>

using namespace platform;
using namespace platform::detail;

namespace {
// Null means that IsDialogMessageW uses DefaultDialogMessageHandler.
std::atomic<DialogMessageHandler> DialogHandler{nullptr};

// Looks at the control's own style bits: it must be a tab stop, visible and not disabled.
bool IsTabStop(HWND h) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Copies the handles under the tree lock, so callers can query and message the controls after it
// is released. The order of the child list is the tab order, and windows already being destroyed
// are left out.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(dialog))
    for (Window* c : w->Children)
      if (!c->Destroying) out.push_back(c->Handle);
  return out;
}

// The control of the dialog that holds `h` (h itself or an ancestor below the dialog).
HWND DialogChildOf(HWND dialog, HWND h) {
  while (h && GetAncestor(h, GA_PARENT) != dialog) h = GetAncestor(h, GA_PARENT);
  // Null when h is not inside the dialog, since the climb then runs out of ancestors. The dialog's
  // own handle gives null as well.
  return h;
}

}  // namespace

namespace platform {

namespace {
// While this is null, CreateFromTemplate sends no WM_SETFONT.
std::atomic<DialogFontProvider> InstalledFontProvider{nullptr};
}

void SetDialogFontProvider(DialogFontProvider provider) {
  InstalledFontProvider.store(provider);
}

DialogFontProvider GetDialogFontProvider() {
  return InstalledFontProvider.load();
}

}  // namespace platform

namespace platform::detail {

void RegisterBuiltInClasses() {
  static std::once_flag once;
  // The flag makes repeated or concurrent calls register the class a single time.
  std::call_once(once, [] {
    WindowClassInfo dialog;
    dialog.Name = WC_DIALOG;
    dialog.Style = CS_DBLCLKS | CS_SAVEBITS;
    RegisterWindowClass(dialog);
  });
}

void SetDialogFont(HWND dialog, const std::wstring& name, int points) {
  std::lock_guard lock(TreeLock());
  if (Window* w = Lookup(dialog)) {
    w->FontName = name;
    // MapDialogRect later reads this size to convert dialog units, so a missing size is stored as
    // 8 points.
    w->FontPoints = points > 0 ? points : 8;
  }
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Since the command is posted, WM_CLOSE returns before any Cancel handler runs. The default
    // procedure's DestroyWindow is not reached. lParam is null if the dialog has no Cancel button.
    case WM_CLOSE:
      // The dialog manager answers a close request with the Cancel command, posted.
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      // On losing activation the dialog remembers which of its controls had the focus, and
      // WM_SETFOCUS gives it back later.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) {
          std::lock_guard lock(TreeLock());
          if (Window* w = Lookup(hwnd)) w->FocusSave = focus;
        }
      }
      return 0;
    case WM_SETFOCUS: {
      HWND saved = nullptr;
      {
        std::lock_guard lock(TreeLock());
        Window* w = Lookup(hwnd);
        // The global EndDialog sets DialogEnding and then moves the focus to the dialog itself.
        // Without this test the focus would go straight back to a control of the closing dialog.
        if (!w || w->DialogEnding) return 0;
        saved = w->FocusSave;
      }
      // The saved control may have been destroyed, hidden or disabled since, in which case the
      // first tab stop takes the focus.
      if (!(saved && IsChild(hwnd, saved) && IsWindowVisible(saved) && IsWindowEnabled(saved)))
        saved = GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (saved && saved != hwnd) SetFocus(saved);
      return 0;
    }
    case WM_KILLFOCUS:
      return 0;
    case DM_GETDEFID: {
      std::lock_guard lock(TreeLock());
      Window* w = Lookup(hwnd);
      // DC_HASDEFID in the high word tells the caller that the low word holds an id. A plain 0
      // makes the Enter handling fall back to IDOK.
      return w ? MAKELONG(w->DefId, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      std::lock_guard lock(TreeLock());
      if (Window* w = Lookup(hwnd)) w->DefId = static_cast<WORD>(wParam);
      return TRUE;
    }
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace platform::detail

// ---------------------------------------------------------------------------------------
// Keyboard handling and tab order

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Children(dialog);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  // The focus can be in a window nested inside a control, so the search starts from the dialog's
  // direct child that holds it.
  HWND child = control ? DialogChildOf(dialog, control) : nullptr;
  // Stays -1 without a usable starting control. The search then runs from the first child, or from
  // the last when going backwards.
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == child) start = i;
  // Indexes wrap at both ends: with five children, going back from index 0 gives (-1 % 5 + 5) % 5
  // = 4. The last step comes back to the starting control, so a lone tab stop finds itself.
  for (int step = 1; step <= n; ++step) {
    int i;
    if (start < 0)
      i = previous ? n - step : step - 1;
    else
      i = ((start + (previous ? -step : step)) % n + n) % n;
    if (IsTabStop(all[i])) return all[i];
  }
  return child && IsTabStop(child) ? child : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  // Group moves follow the tab order; WS_GROUP is not consulted.
  return GetNextDlgTabItem(dialog, control, previous);
}

namespace platform {

void SetDialogMessageHandler(DialogMessageHandler handler) {
  DialogHandler.store(handler);
}

// Handles the dialog keys and dispatches what is left over itself. It returns TRUE in both cases,
// so the caller must not dispatch the message again.
BOOL DefaultDialogMessageHandler(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  if (msg->message == WM_KEYDOWN) {
    // The target control says which keys it wants for itself. With DLGC_WANTALLKEYS, Tab, Enter
    // and Esc are all dispatched to it as ordinary keys.
    LRESULT code =
        msg->hwnd ? SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (!(code & DLGC_WANTALLKEYS)) {
      switch (msg->wParam) {
        case VK_TAB:
          // Leaves the switch, so the Tab key is dispatched to the control.
          if (code & DLGC_WANTTAB) break;
          // The high bit of the key state is set while Shift is held, which reverses the
          // direction.
          if (HWND next = GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
            SetFocus(next);
            // A control that supports selection, such as an edit box, gets its whole text selected
            // when Tab reaches it, so typing replaces the text.
            if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
              SendMessageW(next, EM_SETSEL, 0, -1);
          }
          return TRUE;
        case VK_RETURN: {
          // A focused, enabled push button is pressed by Enter in place of the default button.
          if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return TRUE;
          }
          DWORD def = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
          WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
          HWND button = GetDlgItem(dialog, id);
          // A disabled default button swallows Enter. If there is no such control, the command is
          // still sent, with a null handle.
          if (!button || IsWindowEnabled(button))
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
          return TRUE;
        }
        // Cancel is sent whether or not the dialog has a Cancel button, and without checking that
        // it is enabled.
        case VK_ESCAPE:
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

// Maps a DPI to a column of the base unit table, so the result has to stay in 0 to 4. Values
// between the nominal sizes go to a nearby class: 125 counts as 120, class 1.
int DialogDpiClass(int dpi) {
  if (dpi <= 0) dpi = 96;
  if (dpi < 110) return 0;
  if (dpi < 132) return 1;
  if (dpi < 158) return 2;
  if (dpi < 188) return 3;
  return 4;
}

namespace {

// Base units in quarter pixels, per DPI class. The 9-point row is the one the main
// window's pictures were drawn for; the 8-point row is 6 x 13 at 96 DPI grown with the
// class's DPI (120, 144, 168, 192), which keeps its fractions exact.
struct BaseUnitRow {
  int Points;
  // Width and height of the base unit, indexed by DialogDpiClass. The entry {24, 52} stands for 6
  // x 13 pixels.
  SIZE Quarters[kDialogDpiClassCount];
};
constexpr BaseUnitRow kBaseUnitRows[] = {
    {8, {{24, 52}, {30, 65}, {36, 78}, {42, 91}, {48, 104}}},
    {9, {{28, 56}, {32, 72}, {40, 88}, {48, 100}, {52, 116}}},
};

// The base units of a template font in quarter pixels, times `scale`: a font size without
// a row of its own takes the 8-point row grown by points / 8.
SIZE BaseQuarters(int fontPoints, int dpi, int* scale) {
  if (fontPoints <= 0) fontPoints = 8;
  int dpiClass = DialogDpiClass(dpi);
  for (const BaseUnitRow& row : kBaseUnitRows) {
    if (row.Points == fontPoints) {
      *scale = 1;
      return row.Quarters[dpiClass];
    }
  }
  *scale = 8;
  // The factor stays in the numerator to avoid rounding early. For 10 points at 96 DPI this gives
  // 240 x 520 with scale 8; dividing by 4 * 8 yields 7.5 and 16.25, which round to 8 x 16 pixels.
  SIZE q = kBaseUnitRows[0].Quarters[dpiClass];
  return SIZE{q.cx * fontPoints, q.cy * fontPoints};
}

}  // namespace

SIZE DialogBaseUnits(int fontPoints, int dpi) {
  int scale = 1;
  SIZE q = BaseQuarters(fontPoints, dpi, &scale);
  return SIZE{MulDiv(q.cx, 1, 4 * scale), MulDiv(q.cy, 1, 4 * scale)};
}

RECT DialogUnitsToPixels(const RECT& dlu, int fontPoints, int dpi) {
  int scale = 1;
  SIZE q = BaseQuarters(fontPoints, dpi, &scale);
  // x = dlu * baseX / 4 and y = dlu * baseY / 8, rounded, with the base units kept exact.
  auto x = [&](LONG v) { return MulDiv(v, q.cx, 16 * scale); };
  // The divisors 16 and 32 are 4 and 8 dialog units times the four quarters of a pixel. At 8
  // points and 96 DPI, 50 units across are 50 * 24 / 16 = 75 pixels, and 14 units down are 14 * 52
  // / 32 = 22.75, rounded to 23.
  auto y = [&](LONG v) { return MulDiv(v, q.cy, 32 * scale); };
  // Each edge is converted by itself, so two rectangles sharing an edge in dialog units also share
  // it in pixels, though equal widths may differ by a pixel.
  return RECT{x(dlu.left), y(dlu.top), x(dlu.right), y(dlu.bottom)};
}

}  // namespace platform

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  // Thread messages have no window and are left to the caller's own dispatch.
  if (!dialog || !msg || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  DialogMessageHandler handler = DialogHandler.load();
  return handler ? handler(dialog, msg) : DefaultDialogMessageHandler(dialog, msg);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  int points = 8;
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(dialog);
    if (!w) return FALSE;
    // Uses the size SetDialogFont stored, so the result agrees with the layout made from the
    // template.
    points = w->FontPoints;
  }
  *rect = DialogUnitsToPixels(*rect, points, GetDpi());
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE s = DialogBaseUnits(8, GetDpi());
  // Width in the low word, height in the high word: 6 x 13 packs to 13 * 65536 + 6 = 851974.
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

// Stores the result and hides the dialog but does not destroy it. The window remains for its
// creator to destroy, as DoModal does after its loop.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(dialog);
    if (!w) return FALSE;
    w->DialogResult = result;
    // Must be set before the focus moves below, because the dialog's WM_SETFOCUS handling checks
    // it.
    w->DialogEnding = true;
  }
  HWND focus = GetFocus();
  // Takes the focus off a control that is about to be hidden with the dialog.
  if (focus && IsChild(dialog, focus)) SetFocus(dialog);
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  // The empty message gives a loop that is waiting for input a reason to run again and test
  // whether it should end.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Data exchange

HWND CDataExchange::PrepareCtrl(int id) {
  // DDV_MaxChars finds its control through this id, so the check has to come right after the
  // exchange of the same control.
  m_idLastControl = id;
  return ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // The exchange runs on each UpdateData, so a control that is already attached is left alone
  // instead of being subclassed again.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  // The flag gives the direction: true reads the control into the variable, false writes the
  // variable to the control. The other overloads follow the same rule.
  if (dx->m_bSaveAndValidate)
    CWnd::FromHandle(h)->GetWindowText(value);
  else
    ::SetWindowTextW(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    // TRUE asks for a signed number. If the text does not convert, the variable is not assigned
    // and the exchange is failed.
    UINT v = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, TRUE);
    if (ok)
      value = static_cast<int>(v);
    else
      dx->Fail();
  } else {
    dx->m_pDlgWnd->SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
  }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    // FALSE asks for an unsigned number, so this overload does not take a minus sign as part of a
    // value.
    UINT v = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, FALSE);
    if (ok)
      value = v;
    else
      dx->Fail();
  } else {
    dx->m_pDlgWnd->SetDlgItemInt(id, value, FALSE);
  }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
  if (dx->m_bSaveAndValidate) {
    // A text of exactly count characters passes. In the other direction the limit is given to the
    // control, which then restricts typing.
    if (value.GetLength() > count) dx->Fail();
  } else if (HWND h = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl)) {
    ::SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
  }
}

// ---------------------------------------------------------------------------------------
// CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
CDialog::~CDialog() = default;

// Builds the window and its controls for both DoModal and Create. It returns FALSE if the template
// is unknown, the window cannot be created, or the window was destroyed while WM_INITDIALOG was
// handled.
BOOL CDialog::CreateFromTemplate(HWND owner) {
  const DialogTemplate* t = FindDialogTemplate(m_nIDTemplate);
  if (!t) return FALSE;
  DialogTemplate tpl = *t;  // the registry may replace its templates meanwhile
  int dpi = GetDpi();
  int points = tpl.FontSize ? tpl.FontSize : 8;
  RECT client = DialogUnitsToPixels(RECT{0, 0, tpl.Cx, tpl.Cy}, points, dpi);
  RECT pos = DialogUnitsToPixels(RECT{tpl.X, tpl.Y, tpl.X, tpl.Y}, points, dpi);
  // The window is created hidden, so its controls can be added and initialised first. The
  // template's own style is consulted again at the end to decide on showing it.
  DWORD style = tpl.Style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  RECT insets = NonClientInsets(style, tpl.ExStyle);
  // The template gives the size of the client area, so the borders and caption are added to get
  // the window's size.
  int width = client.right + insets.left + insets.right;
  int height = client.bottom + insets.top + insets.bottom;
  int x = pos.left, y = pos.top;
  if (!child) {
    RECT area;
    // The area to centre in is the owner's window, or the screen without an owner or with
    // DS_ABSALIGN.
    if (owner && !(style & DS_ABSALIGN))
      ::GetWindowRect(owner, &area);
    else
      area = GetDisplay().ScreenRect();
    // A template position of 0,0 counts as no position and is centred too. On a screen 1920 wide,
    // a dialog 400 wide starts at (1920 - 400) / 2 = 760.
    if ((style & DS_CENTER) || (tpl.X == 0 && tpl.Y == 0)) {
      x = area.left + (area.right - area.left - width) / 2;
      y = area.top + (area.bottom - area.top - height) / 2;
    } else if (owner && !(style & DS_ABSALIGN)) {
      POINT o{0, 0};
      ::ClientToScreen(owner, &o);
      // Other template positions are relative to the owner's client area and are moved to screen
      // coordinates here.
      x += o.x;
      y += o.y;
    }
  }
  // This object is pending just for the one call that creates the dialog. It is cleared before the
  // controls are created, so none of them can pick it up.
  SetPendingAttach(this);
  HWND hwnd = CreateWindowExW(tpl.ExStyle, WC_DIALOG, tpl.Caption.c_str(), style, x, y, width, height, owner,
                              nullptr, nullptr, nullptr);
  SetPendingAttach(nullptr);
  if (!hwnd) return FALSE;
  SetDialogFont(hwnd, tpl.FontName, points);
  DialogFontProvider fontProvider = GetDialogFontProvider();
  HFONT font = fontProvider ? fontProvider(tpl.FontName.c_str(), points, dpi) : nullptr;
  if (font) ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DialogItemTemplate& item : tpl.Items) {
    // The far edges are converted as positions, and the size is taken as the difference, which
    // keeps neighbouring controls aligned.
    RECT r = DialogUnitsToPixels(RECT{item.X, item.Y, item.X + item.Cx, item.Y + item.Cy}, points, dpi);
    HWND control =
        CreateWindowExW(item.ExStyle, item.ClassName.c_str(), item.Text.c_str(), item.Style | WS_CHILD,
                        r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.Id)), nullptr, nullptr);
    // A control that could not be created is skipped, and the rest of the dialog is still built.
    if (control && font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  LRESULT setFocus = ::SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
  // The handler of WM_INITDIALOG may have destroyed the dialog.
  if (!IsWindow(hwnd)) return FALSE;
  // A handler that has set the focus itself returns FALSE to keep it. The first control is checked
  // again because the handler may have destroyed it.
  if (setFocus && first && IsWindow(first)) ::SetFocus(first);
  // ContinueModal is already false if the handler ended the dialog, which then is not shown at
  // all.
  if ((tpl.Style & WS_VISIBLE) && ContinueModal) ::ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  // Checked before BeginModal, so a missing template leaves no modal state to undo.
  if (!FindDialogTemplate(m_nIDTemplate)) return -1;
  HWND owner = GetSafeOwner(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
  ModalState state = BeginModal(owner);
  ModalResult = -1;
  // Set before the window exists, because OnInitDialog can call EndDialog. That clears the flag,
  // the loop below is skipped and the result it gave is returned.
  ContinueModal = true;
  if (!CreateFromTemplate(owner)) {
    ContinueModal = false;
    EndModal(state, nullptr);
    return -1;
  }
  // The handle is kept locally, so the IsWindow tests after the loop do not depend on the member,
  // which can change if the dialog is destroyed meanwhile.
  HWND self = m_hWnd;
  if (ContinueModal) {
    // A dialog whose template is not visible is shown by its modal loop.
    if (!::IsWindowVisible(self)) ::ShowWindow(self, SW_SHOWNORMAL);
    NotifyModal(self, true);
    RunModalLoop([this] { return ContinueModal; });
    NotifyModal(self, false);
  }
  ContinueModal = false;
  // The order is hide, EndModal, destroy. EndModal thus still gets a window that exists, unless a
  // handler has destroyed it already.
  if (IsWindow(self))
    ::SetWindowPos(self, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  EndModal(state, self);
  if (IsWindow(self)) ::DestroyWindow(self);
  return ModalResult;
}

// Creates a modeless dialog and returns without running a loop. EndDialog merely hides such a
// dialog, so the caller has to destroy it.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  ContinueModal = true;  // lets a visible template show itself
  BOOL ok = CreateFromTemplate(parent ? parent->m_hWnd : nullptr);
  ContinueModal = false;
  return ok;
}

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the member variables. An override that skips this base call has to do
  // so itself.
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  return OnInitDialog();
}

void CDialog::EndDialog(int result) {
  // DoModal returns this value and its loop watches ContinueModal. The global EndDialog touches
  // neither, so a modal dialog has to be ended through this method, which also calls the global
  // one to hide the window and wake the loop.
  ModalResult = result;
  ContinueModal = false;
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

void CDialog::OnOK() {
  // Failed validation keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // Just keyboard and mouse messages go through the dialog handling. Others return FALSE and take
  // the normal path.
  bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
               (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
  if (!input || !m_hWnd) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return IsDialogMessageW(m_hWnd, msg);
}

void CDialog::MapDialogRect(LPRECT rect) const {
  ::MapDialogRect(m_hWnd, rect);
}

void CDialog::NextDlgCtrl() const {
  // Starts from the control with the focus; nothing happens if the dialog has no tab stop.
  if (HWND next = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND prev = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) ::SetFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SetFocus(control->m_hWnd);
}

void CDialog::SetDefID(UINT id) {
  ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0);
}
DWORD CDialog::GetDefID() const {
  return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}
