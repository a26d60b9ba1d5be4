/*
 * Checks a window's child controls against the room they have, and reads their texts and
 * visibility by id. ControlsCutOrOutside walks the direct children, gets each text's extent from
 * TextSize and words its findings through Describe. Nothing is kept between calls, so a result
 * holds only for the layout and texts at that moment.
 */
#include "shown_controls.h"

#include "platform/dc.h"
#include "platform/paint_dc.h"
#include "platform/window_class.h"
#include "test_support/test_seams.h"

namespace main_window_test {
namespace {

std::string Describe(HWND control) {
  const CString text = platform::test::WindowText(control);
  std::string ascii;
  // Characters from 128 up become '?', which keeps a Chinese label's failure message in plain
  // ASCII.
  for (int i = 0; i < text.GetLength(); ++i) ascii += text[i] < 128 ? static_cast<char>(text[i]) : '?';
  return "control " + std::to_string(::GetDlgCtrlID(control)) + " '" + ascii + "'";
}

// A picture control: its text names its picture.
bool IsPicture(HWND control) {
  // The static's type is a number in the low style bits, not a set of flags, so it is masked out
  // and compared whole.
  const DWORD type = static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE)) & SS_TYPEMASK;
  return type == SS_BITMAP || type == SS_ICON;
}

}  // namespace

CString ItemText(HWND window, int id) {
  return platform::test::WindowText(platform::test::FindChild(window, id));
}

bool Shown(HWND window, int id) {
  return platform::test::Visible(platform::test::FindChild(window, id));
}

std::string RectText(const CRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

SIZE TextSize(HWND control, const CString& text) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return size;
}

std::vector<std::string> ControlsCutOrOutside(HWND window) {
  std::vector<std::string> faults;
  const RECT outer = platform::test::WindowRect(window);
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!platform::test::Visible(child)) continue;
    const RECT r = platform::test::WindowRect(child);
    // Touching the window's edge is allowed; one pixel beyond it is reported.
    if (r.left < outer.left || r.top < outer.top || r.right > outer.right || r.bottom > outer.bottom)
      faults.push_back(Describe(child) + " reaches outside the window");
    const CString text = platform::test::WindowText(child);
    if (text.IsEmpty()) continue;
    const std::wstring kind = platform::GetWindowClassName(child);
    RECT client{};
    ::GetClientRect(child, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const SIZE size = TextSize(child, text);
    // With a client width of 100, text of up to 96 px passes.
    if (kind == L"Edit" && size.cx > width - 2 * kEditMargin) {
      faults.push_back(Describe(child) + " needs " + std::to_string(size.cx) + " px of " +
                       std::to_string(width));
    } else if (kind == L"Static" && !IsPicture(child) && size.cy > 0 && width > 0) {
      // Rounds up: 250 px of text in a 100 px label takes 3 lines, which at 16 px each need a
      // height of 48. The width test above keeps this from dividing by zero.
      const int lines = (size.cx + width - 1) / width;
      // Text that fits on one line is not reported, even when the label is lower than the line.
      if (lines * size.cy > height && size.cx > width)
        faults.push_back(Describe(child) + " needs " + std::to_string(size.cx) + " x " +
                         std::to_string(size.cy) + " px of " + std::to_string(width) + " x " +
                         std::to_string(height));
    }
  }
  return faults;
}

}  // namespace main_window_test
