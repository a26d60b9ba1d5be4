// Message boxes: the test reply, the UI thread, and the box window itself.
#include <algorithm>
#include <vector>

#include "button_captions.h"
#include "control_base.h"
#include "modal_popup.h"
#include "platform/dc.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/paint_dc.h"
#include "platform/thread_language.h"
#include "platform/winapp.h"
#include "test_support/message_box_replies.h"
#include "test_support/test_seams.h"

namespace platform::ui {
namespace {

constexpr int kTextId = 0xFFFF;

// The buttons of a box type, left to right.
std::vector<int> ButtonsOf(UINT type) {
  // Unknown types fall to the OK box, so the list is never empty; Show relies on that when it
  // takes the size minus 1.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

// One message box, built and run by a single call of Show. Show measures the text, creates the
// controls and runs the modal loop; OnButton ends that loop with the button's id, and PaintBody
// draws what lies behind the controls.
class MessageBoxWindow : public ModalPopup {
 public:
  MessageBoxWindow(UINT type)
      : Buttons(ButtonsOf(type)), Icon((type & MB_ICONMASK) != 0), IconKind(type & MB_ICONMASK) {}

  // Returns the id that ended the box, or 0 if the window could not be created. The type must be
  // the one given to the constructor, because the buttons come from there and the default button
  // from here.
  int Show(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type, LANGID language) {
    const int margin = Scale(24);
    const int iconSize = Scale(32);
    const int buttonW = Scale(88);
    const int buttonH = Scale(26);
    const int gap = Scale(8);
    const int footer = Scale(44);
    // Measure the text wrapped at a comfortable width.
    HFONT measureFont = CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                    FF_SWISS, L"MS Shell Dlg");
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, measureFont);
    RECT textRect{0, 0, Scale(420), 0};
    // DT_CALCRECT draws nothing and resizes the rectangle to the wrapped text. The single space
    // gives an empty text the height of one line.
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SIZE captionSize{0, 0};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &captionSize);
    // The font has to be out of the device context before it is deleted.
    SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    DeleteObject(measureFont);

    int textX = Icon ? margin + iconSize + Scale(12) : margin;
    int textW = textRect.right - textRect.left + Scale(2);
    int textH = textRect.bottom - textRect.top;
    int buttonsW = static_cast<int>(Buttons.size()) * buttonW + (static_cast<int>(Buttons.size()) - 1) * gap;
    // The widest need wins: text with its icon and margins, the row of buttons, the caption with
    // room beside it, or the minimum. If Scale leaves numbers unchanged, two buttons need 2 * 88 +
    // 8 + 24 = 208, so a short text gets 240.
    int width = std::max({textX + textW + margin, buttonsW + 2 * Scale(12),
                          static_cast<int>(captionSize.cx) + Scale(60), Scale(240)});
    int content = std::max(textH, Icon ? iconSize : 0);
    int bodyHeight = content + 2 * Scale(20) + footer;
    // Set before the window is created because PaintBody reads both. With the same scale, an icon
    // of 32 beside one line of text gives a footer top of 32 + 40 = 72 and a body height of 116.
    FooterTop = content + 2 * Scale(20);
    ContentTop = Scale(20);
    if (!CreatePopup(owner, caption, width, bodyHeight)) return 0;

    // A text lower than the icon is centred beside it; a taller one starts at the top margin.
    int textY = Scale(20) + (content - textH) / 2;
    AddControl(WC_STATICW, text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId, textX, textY, textW, textH);
    int x = width - Scale(12) - buttonsW;
    int y = FooterTop + (footer - buttonH) / 2;
    // MB_DEFBUTTON2 is 0x100, which gives index 1. The limit turns a third default button on an OK
    // and Cancel box into the second.
    size_t defaultIndex = std::min(static_cast<size_t>((type & MB_DEFMASK) >> 8), Buttons.size() - 1);
    HWND focus = nullptr;
    for (size_t i = 0; i < Buttons.size(); ++i) {
      DWORD style = WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      HWND button = AddControl(WC_BUTTONW, ButtonCaption(Buttons[i], language), style, Buttons[i], x, y,
                               buttonW, buttonH);
      if (i == defaultIndex) focus = button;
      x += buttonW + gap;
    }
    SetDefaultId(Buttons[defaultIndex]);
    return RunModal(focus);
  }

 protected:
  void OnButton(int id) override {
    if (std::find(Buttons.begin(), Buttons.end(), id) != Buttons.end()) return End(id);
    // Esc or a close request: the Cancel button, or OK when it is the only one.
    if (id == IDCANCEL && Buttons.size() == 1) End(Buttons.front());
  }

  void PaintBody(HDC dc, const RECT& client) override {
    // FooterTop and ContentTop are counted from below the title, so its height is added for
    // painting.
    RECT footer{0, TitleHeight() + FooterTop, client.right, client.bottom};
    HBRUSH grey = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(dc, &footer, grey);
    DeleteObject(grey);
    if (Icon) PaintIcon(dc, Scale(24), TitleHeight() + ContentTop, Scale(32));
  }

 private:
  // The icon: a triangle with '!' for warnings, a circle with a sign for the others.
  void PaintIcon(HDC dc, int x, int y, int size) {
    bool warning = IconKind == MB_ICONWARNING;
    COLORREF fill = warning                    ? RGB(255, 185, 0)
                    : IconKind == MB_ICONERROR ? RGB(232, 17, 35)
                                               : RGB(0, 120, 215);
    HPEN pen = CreatePen(PS_SOLID, 1, fill);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (warning) {
      for (int row = 0; row < size; ++row) {
        // The triangle is drawn as one line per row. For size 32, half grows from 0 + 1 = 1 in the
        // top row to 992 / 62 + 1 = 17 in the last.
        int half = row * size / (2 * size - 2) + 1;
        MoveToEx(dc, x + size / 2 - half, y + row, nullptr);
        LineTo(dc, x + size / 2 + half, y + row);
      }
    } else {
      HBRUSH brush = CreateSolidBrush(fill);
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Ellipse(dc, x, y, x + size, y + size);
      SelectObject(dc, oldBrush);
      DeleteObject(brush);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // A negative height asks for the size of the characters themselves: an icon of 32 gives -64 /
    // 3 = -21.
    HFONT font =
        CreateFontW(-size * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, L"Sans");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, warning ? RGB(0, 0, 0) : RGB(255, 255, 255));
    // The '!' is moved down by an eighth of the size, 4 of 32, towards the wide part of the
    // triangle.
    RECT sign{x, y + (warning ? size / 8 : 0), x + size, y + size};
    const wchar_t* mark = warning                       ? L"!"
                          : IconKind == MB_ICONQUESTION ? L"?"
                          : IconKind == MB_ICONERROR    ? L"×"
                                                        : L"i";
    DrawTextW(dc, mark, -1, &sign, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }

  std::vector<int> Buttons;
  bool Icon;
  UINT IconKind;
  int FooterTop = 0;
  int ContentTop = 0;
};

int ShowOnThisThread(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                     LANGID language) {
  MessageBoxWindow box(type);
  return box.Show(owner, text, caption, type, language);
}

}  // namespace
}  // namespace platform::ui

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD language) {
  using namespace platform;
  // Language 0 means the language of the calling thread, so it is read here, before the work may
  // move to the UI thread.
  LANGID lang = language ? language : GetThreadUILanguage();
  std::wstring body = text ? text : L"";
  std::wstring title = caption ? caption : L"";
  test::MessageBoxRequest request{owner, CString(body), CString(title), type, lang, test::IsUiThread()};
  // A test's answer is returned before any window is made, whichever thread asks.
  if (std::optional<int> answer = test::AskMessageBoxReply(request)) return *answer;
  // A worker's box: the UI thread shows it while this thread waits for the answer.
  int result = 0;
  CallOnUiThread([&] { result = ui::ShowOnThisThread(owner, body, title, type, lang); });
  return result;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxExW(owner, text, caption, type, 0);
}

// The unnamed third parameter is ignored. Without a main window the box has no owner.
int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  const std::wstring caption = platform::ApplicationTitle();
  return MessageBoxExW(main ? main->GetSafeHwnd() : nullptr, text, caption.c_str(), type, 0);
}
