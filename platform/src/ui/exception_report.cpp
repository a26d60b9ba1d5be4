// The framework's error box for an exception that left a message handler.
#include "exception_report.h"
#include "platform/exception.h"
#include "platform/msgbox.h"

namespace platform::ui {

int ShowExceptionBox(const CException& exception, UINT type, UINT) {
  wchar_t text[512];
  if (!exception.GetErrorMessage(text, 512)) text[0] = L'\0';
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONWARNING;
  return AfxMessageBox(text, type);
}

}  // namespace platform::ui
