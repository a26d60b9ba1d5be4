/*
 * Runs a single-line edit control: window messages change a text model that holds the text,
 * selection, caret and limit, and the window is then scrolled and repainted to match. Typing,
 * deleting and the clipboard edits end in UserChanged, which copies the model's text back to the
 * window and tells the parent. Text set by WM_SETTEXT goes the other way, from window to model.
 * Paint and HitTest take the text's origin from TextLeft, so a click lands on the character drawn
 * there.
 */
#include "edit_proc.h"

#include "clipboard.h"
#include "platform/sys_colors.h"

namespace platform::ui {
namespace {

constexpr int kMargin = 2;

// Undoes the widening done by senders, so a WPARAM with every bit set is -1 again.
int AsInt(WPARAM value) {
  return static_cast<int>(static_cast<INT_PTR>(value));
}

// A bordered edit draws its one-pixel frame inside its client area, so its text keeps the
// margin from inside the frame.
int Border(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_STYLE) & WS_BORDER) ? 1 : 0;
}

}  // namespace

// Guards what the user does. WM_SETTEXT and EM_REPLACESEL skip this test, so a program can still
// fill a read-only or disabled control.
bool EditProc::Editable(HWND hwnd) const {
  return !(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) && IsWindowEnabled(hwnd);
}

void EditProc::UserChanged(HWND hwnd) {
  Modified = true;
  // Stores the text through DefWindowProcW directly. Sending WM_SETTEXT would run this class's own
  // case, which reloads the model and clears Scroll and Modified.
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TextModel.Text().c_str()));
  ScrollCaret(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  // The parent is told last, so a handler that reads the control finds the new text and the
  // modified flag in place.
  NotifyParent(hwnd, EN_CHANGE);
}

// Returns the client x of the first character. With a client 100 wide and a border, the margin is
// 3 and the room 94; a text 60 wide starts at 3, at 20 when centred and at 37 when right-aligned.
// A text wider than the room ignores alignment and follows Scroll.
int EditProc::TextLeft(HWND hwnd, const MeasureDC& measure) const {
  RECT client;
  GetClientRect(hwnd, &client);
  const int margin = kMargin + Border(hwnd);
  int room = client.right - 2 * margin;
  int width = measure.Width(TextModel.Text(), TextModel.Text().size());
  if (width > room) return margin - Scroll;
  DWORD align = GetWindowLongW(hwnd, GWL_STYLE) & (ES_CENTER | ES_RIGHT);
  if (align == ES_CENTER) return margin + (room - width) / 2;
  if (align == ES_RIGHT) return margin + room - width;
  return margin;
}

// Moves Scroll just far enough to show the caret. With room 94, text width 200, caret at 150 and
// Scroll 0, the new Scroll is 150 - 94 + 1 = 57, which puts the caret on the last visible pixel.
void EditProc::ScrollCaret(HWND hwnd) {
  MeasureDC measure(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  int room = client.right - 2 * (kMargin + Border(hwnd));
  int width = measure.Width(TextModel.Text(), TextModel.Text().size());
  if (width <= room) {
    Scroll = 0;
    return;
  }
  int caretX = measure.Width(TextModel.Text(), static_cast<size_t>(TextModel.Caret()));
  if (caretX - Scroll > room - 1) Scroll = caretX - room + 1;
  if (caretX < Scroll) Scroll = caretX;
  // Pulls the text back after it gets shorter, so no gap stays on the right: at width 120 and room
  // 94 Scroll is at most 27. The added 1 leaves a pixel for a caret at the end.
  if (Scroll > width - room + 1) Scroll = width - room + 1;
  if (Scroll < 0) Scroll = 0;
}

int EditProc::HitTest(HWND hwnd, int x) const {
  MeasureDC measure(hwnd);
  int left = TextLeft(hwnd, measure);
  const std::wstring& text = TextModel.Text();
  int previous = left;
  for (size_t i = 1; i <= text.size(); ++i) {
    int edge = left + measure.Width(text, i);
    // The midpoint of each character decides the side. With the text at 3 and characters 8 wide, x
    // = 6 gives position 0 and x = 8 gives 1. Anything right of the last midpoint gives the end of
    // the text.
    if (x < (previous + edge) / 2) return static_cast<int>(i) - 1;
    previous = edge;
  }
  return static_cast<int>(text.size());
}

void EditProc::Copy() const {
  if (TextModel.HasSelection()) SetClipboardText(TextModel.SelectedText());
}

void EditProc::Paste(HWND hwnd) {
  if (!Editable(hwnd)) return;
  std::wstring text = ClipboardText();
  // One line only: a pasted text ends at its first line break.
  size_t end = text.find_first_of(L"\r\n");
  if (end != std::wstring::npos) text.resize(end);
  // A false result is taken as the length limit being hit: the parent gets EN_MAXTEXT in place of
  // EN_CHANGE.
  if (!TextModel.ReplaceSelection(text)) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  UserChanged(hwnd);
}

void EditProc::Cut(HWND hwnd) {
  if (!TextModel.HasSelection()) return;
  // Copy has to come first, since Clear removes the selected text.
  Copy();
  Clear(hwnd);
}

void EditProc::Clear(HWND hwnd) {
  if (!Editable(hwnd) || !TextModel.HasSelection()) return;
  TextModel.ReplaceSelection(std::wstring());
  UserChanged(hwnd);
}

// Cases that move the caret or selection break out to the shared scroll and repaint below. Editing
// cases return, because UserChanged has done both already.
void EditProc::OnKeyDown(HWND hwnd, UINT vk) {
  bool shift = KeyHeld(VK_SHIFT);
  bool control = KeyHeld(VK_CONTROL);
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      TextModel.MoveLeft(shift);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      TextModel.MoveRight(shift);
      break;
    case VK_HOME:
      TextModel.MoveHome(shift);
      break;
    case VK_END:
      TextModel.MoveEnd(shift);
      break;
    case VK_DELETE:
      if (shift) return Cut(hwnd);
      if (Editable(hwnd) && TextModel.DeleteForward()) return UserChanged(hwnd);
      return;
    case VK_INSERT:
      if (control) Copy();
      if (shift) Paste(hwnd);
      return;
    case 'A':
      if (!control) return;
      TextModel.SetSel(0, -1);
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
  // This test comes before the Editable one, so the character that Ctrl+C produces (0x03) does not
  // beep in a read-only control.
  if (ch != L'\b' && (ch < 0x20 || ch == 0x7F)) return;  // control characters type nothing
  if (!Editable(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (ch == L'\b') {
    if (TextModel.Backspace()) UserChanged(hwnd);
    return;
  }
  if (!TextModel.ReplaceSelection(std::wstring(1, ch))) {
    MessageBeep(0);
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  UserChanged(hwnd);
}

void EditProc::Paint(HWND hwnd) {
  PaintPass pass(hwnd);
  HDC dc = pass.Dc();
  if (!dc) return;
  bool enabled = IsWindowEnabled(hwnd);
  bool readOnly = GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY;
  HBRUSH brush = AskColours(hwnd, dc, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT client;
  GetClientRect(hwnd, &client);
  FillBackground(dc, client, brush);
  // A bordered edit draws its frame inside its client area.
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_BORDER)
    DrawFrame(dc, client, Focused ? RGB(0, 120, 215) : RGB(122, 122, 122));

  MeasureDC measure(hwnd);
  const std::wstring& text = TextModel.Text();
  int left = TextLeft(hwnd, measure);
  int top = 1 + Border(hwnd);
  int lineHeight = measure.LineHeight();
  // Each run is placed by measuring the text from its start, so the pieces around a selection join
  // at the same edges HitTest uses.
  auto segment = [&](int from, int to) {
    if (to > from) {
      TextOutW(dc, left + measure.Width(text, static_cast<size_t>(from)), top, text.c_str() + from,
               to - from);
    }
  };
  int start = TextModel.SelStart();
  int end = TextModel.SelEnd();
  bool showSelection = Focused && start != end;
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
    // The old colour must be back before the caret is drawn, as its brush takes the current text
    // colour.
    SetTextColor(dc, oldText);
  }
  if (Focused && enabled) {
    int x = left + measure.Width(text, static_cast<size_t>(TextModel.Caret()));
    RECT caret{x, top, x + 1, top + lineHeight};
    HBRUSH caretBrush = CreateSolidBrush(GetTextColor(dc));
    FillRect(dc, &caret, caretBrush);
    DeleteObject(caretBrush);
  }
}

LRESULT EditProc::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      TextModel.SetText(ControlText(hwnd));
      return Default(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      // Read after the default has stored the new text; earlier it would be the old one.
      TextModel.SetText(ControlText(hwnd));
      Scroll = 0;
      Modified = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_GETDLGCODE:
      // Claims characters and arrow keys from the dialog manager. Tab is not claimed, so it still
      // moves between controls.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      Focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Focused = false;
      Selecting = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // SetFocus runs the parent's focus handlers, which may destroy this window or move the focus
      // on. Members are not touched again until both are ruled out.
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      TextModel.MoveTo(HitTest(hwnd, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      Selecting = true;
      SetCapture(hwnd);
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (Selecting && GetCapture() == hwnd) {
        TextModel.MoveTo(HitTest(hwnd, GET_X_LPARAM(lParam)), true);
        ScrollCaret(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (Selecting) {
        Selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      Selecting = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      TextModel.SelectWordAt(HitTest(hwnd, GET_X_LPARAM(lParam)));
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
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(TextModel.SelStart());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(TextModel.SelEnd());
      // The packed result holds 16 bits for each position; the pointers, either of which may be
      // null, receive the full values.
      return static_cast<LRESULT>(
          MAKELONG(static_cast<WORD>(TextModel.SelStart()), static_cast<WORD>(TextModel.SelEnd())));
    }
    case EM_SETSEL:
      TextModel.SetSel(AsInt(wParam), static_cast<int>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_SCROLLCARET:
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_REPLACESEL:
      TextModel.ReplaceSelection(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
      DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TextModel.Text().c_str()));
      ScrollCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_LIMITTEXT:
      TextModel.SetLimit(AsInt(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return TextModel.Limit();
    case EM_SETREADONLY: {
      LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      SetWindowLongW(
          hwnd, GWL_STYLE,
          wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return Modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      Modified = wParam != 0;
      return 0;
    case WM_ENABLE:
      return RepaintThenDefault(hwnd, message, wParam, lParam);
    case WM_SETFONT: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      // A new font changes the text's width, so Scroll is worked out again, after the default has
      // taken the font that MeasureDC selects.
      ScrollCaret(hwnd);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default:
      return PaintOrDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui
