// The program's dialog templates, in dialog units.
#include "platform/dialog_template.h"
#include "platform/winuser.h"

namespace {

constexpr LANGID kChinese = 2052;

// The main window: a popup without caption or border; its controls come with the
// features that use them.
platform::DialogTemplate MainWindow() {
  platform::DialogTemplate t;
  t.id = 102;
  t.language = kChinese;
  t.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
  t.cx = 722;
  t.cy = 385;
  t.fontName = L"MS Shell Dlg";
  t.fontSize = 9;
  return t;
}

bool RegisterTemplates() {
  platform::RegisterDialogTemplate(MainWindow());
  return true;
}

const bool registered = RegisterTemplates();

}  // namespace
