// Template 100: the About box, in English and Chinese. A popup without title bar or border, with
// the program's skin: its title, the logo, the application version (APP), the device's ID text
// (MCU) and the media processor's version (MEDIA, hidden until a device has sent it), and the
// default button that closes the box.
#include "platform/dialog_template.h"
#include "platform/winuser.h"
#include "resources/resource_ids.h"
#include "resources/template_styles.h"

namespace {

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE;
constexpr DWORD kValue = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_LEFTNOWORDWRAP;

struct Texts {
  LANGID Language;
  const wchar_t* Caption;
  const wchar_t* Close;
};

constexpr Texts kTexts[] = {
    {kEnglish, L"About", L"Cancel"},
    {kChinese, L"关于", L"退出"},
};

platform::DialogTemplate AboutBox(const Texts& texts) {
  platform::DialogTemplate t;
  t.Id = kAboutBoxDialog;
  t.Language = texts.Language;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_CENTER;
  t.Cx = 280;
  t.Cy = 150;
  t.Caption = texts.Caption;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {
      {kAboutTitleId, L"Static", texts.Caption, WS_CHILD | WS_VISIBLE, 0, 11, 6, 120, 9},
      {kAboutLogoId, L"Static", L"#684", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 58, 24, 164,
       49},
      {kAboutAppLabelId, L"Static", L"APP:", kLabel, 0, 72, 78, 40, 11},
      {kAboutAppVersionId, L"Static", L"", kValue, 0, 114, 78, 110, 11},
      {kAboutDeviceIdLabelId, L"Static", L"MCU:", kLabel, 0, 72, 90, 40, 11},
      {kAboutDeviceIdTextId, L"Static", L"", kValue, 0, 114, 90, 110, 11},
      {kAboutMediaLabelId, L"Static", L"MEDIA:", WS_CHILD | SS_CENTERIMAGE, 0, 72, 102, 40, 11},
      {kAboutMediaVersionId, L"Static", L"", WS_CHILD | SS_CENTERIMAGE | SS_LEFTNOWORDWRAP, 0, 114, 102, 110,
       11},
      {IDOK, L"Button", texts.Close, kOwnerDrawn, 0, 110, 124, 60, 16},
  };
  return t;
}

const bool Registered = [] {
  for (const Texts& texts : kTexts) platform::RegisterDialogTemplate(AboutBox(texts));
  return true;
}();

}  // namespace
