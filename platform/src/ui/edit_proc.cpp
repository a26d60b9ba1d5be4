#include "edit_proc.h"

#include "clipboard.h"
#include "platform/sys_colors.h"

namespace platform::ui {
namespace {

constexpr int kMargin = 2;

int AsInt(WPARAM value) {
  return static_cast<int>(static_cast<INT_PTR>(value));
}

}  // namespace

bool EditProc::Editable(HWND hwnd) const {
  return !(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) && IsWindowEnabled(hwnd);
}

void EditProc::UserChanged(HWND hwnd) {
  modified_ = true;
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(model_.text().c_str()));
  ScrollCaret(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyParent(hwnd, EN_CHANGE);
}

int EditProc::TextLeft(HWND hwnd, const MeasureDC& measure) const {
  RECT client;
  GetClientRect(hwnd, &client);
  int room = client.right - 2 * kMargin;
  int width = measure.Width(model_.text(), model_.text().size());
  if (width > room) return kMargin - scroll_;
  DWORD align = GetWindowLongW(hwnd, GWL_STYLE) & (ES_CENTER | ES_RIGHT);
  if (align == ES_CENTER) return kMargin + (room - width) / 2;
  if (align == ES_RIGHT) return kMargin + room - width;
  return kMargin;
}

void EditProc::ScrollCaret(HWND hwnd) {
  MeasureDC measure(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  int room = client.right - 2 * kMargin;
  int width = measure.Width(model_.text(), model_.text().size());
  if (width <= room) {
    scroll_ = 0;
    return;
  }
  int caretX = measure.Width(model_.text(), static_cast<size_t>(model_.caret()));
  if (caretX - scroll_ > room - 1) scroll_ = caretX - room + 1;
  if (caretX < scroll_) scroll_ = caretX;
  if (scroll_ > width - room + 1) scroll_ = width - room + 1;
  if (scroll_ < 0) scroll_ = 0;
}

int EditProc::HitTest(HWND hwnd, int x) const {
  MeasureDC measure(hwnd);
  int left = TextLeft(hwnd, measure);
  const std::wstring& text = model_.text();
  int previous = left;
  for (size_t i = 1; i <= text.size(); ++i) {
    int edge = left + measure.Width(text, i);
    if (x < (previous + edge) / 2) return static_cast<int>(i) - 1;
    previous = edge;
  }
  return static_cast<int>(text.size());
}

void EditProc::Copy() const {
  if (model_.hasSelection()) SetClipboardText(model_.selectedText());
}

void EditProc::Paste(HWND hwnd) {
  if (!Editable(hwnd)) return;
  std::wstring text = ClipboardText();
  // One line only: a pasted text ends at its first line break.
  size_t end = text.find_first_of(L"\r\n");
  if (end != std::wstring::npos) text.resize(end);
  if (!model_.ReplaceSelection(text)) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  UserChanged(hwnd);
}

void EditProc::Cut(HWND hwnd) {
  if (!model_.hasSelection()) return;
  Copy();
  Clear(hwnd);
}

void EditProc::Clear(HWND hwnd) {
  if (!Editable(hwnd) || !model_.hasSelection()) return;
  model_.ReplaceSelection(std::wstring());
  UserChanged(hwnd);
}

void EditProc::OnKeyDown(HWND hwnd, UINT vk) {
  bool shift = KeyHeld(VK_SHIFT);
  bool control = KeyHeld(VK_CONTROL);
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      model_.MoveLeft(shift);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      model_.MoveRight(shift);
      break;
    case VK_HOME:
      model_.MoveHome(shift);
      break;
    case VK_END:
      model_.MoveEnd(shift);
      break;
    case VK_DELETE:
      if (shift) return Cut(hwnd);
      if (Editable(hwnd) && model_.DeleteForward()) return UserChanged(hwnd);
      return;
    case VK_INSERT:
      if (control) Copy();
      if (shift) Paste(hwnd);
      return;
    case 'A':
      if (!control) return;
      model_.SetSel(0, -1);
      break;
    case 'C':
      if (control) Copy();
      return;
    case 'V':
      if (control) Paste(hwnd);
      return;
    case 'X':
      if (control) Cut(hwnd);
      return;
    default:
      return;
  }
  ScrollCaret(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EditProc::OnChar(HWND hwnd, wchar_t ch) {
  if (ch != L'\b' && (ch < 0x20 || ch == 0x7F)) return;  // control characters type nothing
  if (!Editable(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (ch == L'\b') {
    if (model_.Backspace()) UserChanged(hwnd);
    return;
  }
  if (!model_.ReplaceSelection(std::wstring(1, ch))) {
    MessageBeep(0);
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  UserChanged(hwnd);
}

void EditProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.dc();
  if (!dc) return;
  bool enabled = IsWindowEnabled(hwnd);
  bool readOnly = GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY;
  HBRUSH brush = AskColours(hwnd, dc, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT client;
  GetClientRect(hwnd, &client);
  FillBackground(dc, client, brush);
  // A bordered edit draws its frame inside its client area.
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_BORDER)
    DrawFrame(dc, client, focused_ ? RGB(0, 120, 215) : RGB(122, 122, 122));

  MeasureDC measure(hwnd);
  const std::wstring& text = model_.text();
  int left = TextLeft(hwnd, measure);
  int top = 1;
  int lineHeight = measure.LineHeight();
  auto segment = [&](int from, int to) {
    if (to > from) {
      TextOutW(dc, left + measure.Width(text, static_cast<size_t>(from)), top, text.c_str() + from,
               to - from);
    }
  };
  int start = model_.selStart();
  int end = model_.selEnd();
  bool showSelection = focused_ && start != end;
  if (!showSelection) {
    segment(0, static_cast<int>(text.size()));
  } else {
    segment(0, start);
    segment(end, static_cast<int>(text.size()));
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    int oldMode = SetBkMode(dc, OPAQUE);
    segment(start, end);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
  }
  if (focused_ && enabled) {
    int x = left + measure.Width(text, static_cast<size_t>(model_.caret()));
    RECT caret{x, top, x + 1, top + lineHeight};
    HBRUSH caretBrush = CreateSolidBrush(GetTextColor(dc));
    FillRect(dc, &caret, caretBrush);
    DeleteObject(caretBrush);
  }
}

LRESULT EditProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      model_.SetText(ControlText(hwnd));
      return Default(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      model_.SetText(ControlText(hwnd));
      scroll_ = 0;
      modified_ = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      focused_ = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      selecting_ = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      model_.MoveTo(HitTest(hwnd, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      selecting_ = true;
      SetCapture(hwnd);
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting_ && GetCapture() == hwnd) {
        model_.MoveTo(HitTest(hwnd, GET_X_LPARAM(lParam)), true);
        ScrollCaret(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) {
        selecting_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      selecting_ = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      model_.SelectWordAt(HitTest(hwnd, GET_X_LPARAM(lParam)));
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(hwnd, static_cast<wchar_t>(wParam));
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      Cut(hwnd);
      return 0;
    case WM_PASTE:
      Paste(hwnd);
      return 0;
    case WM_CLEAR:
      Clear(hwnd);
      return 0;
    case EM_GETSEL: {
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(model_.selStart());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(model_.selEnd());
      return static_cast<LRESULT>(
          MAKELONG(static_cast<WORD>(model_.selStart()), static_cast<WORD>(model_.selEnd())));
    }
    case EM_SETSEL:
      model_.SetSel(AsInt(wParam), static_cast<int>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_SCROLLCARET:
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_REPLACESEL:
      model_.ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
      DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(model_.text().c_str()));
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_LIMITTEXT:
      model_.SetLimit(AsInt(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return model_.limit();
    case EM_SETREADONLY: {
      LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      SetWindowLongW(
          hwnd, GWL_STYLE,
          wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return Default(hwnd, message, wParam, lParam);
    case WM_SETFONT: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      ScrollCaret(hwnd);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return Default(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
