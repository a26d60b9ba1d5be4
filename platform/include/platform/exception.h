// CException: the framework's exceptions, thrown as pointers (`throw new CFileException`)
// and deleted by whoever catches them (Delete). The window layer catches those that leave
// a message handler, reports them with ReportError and ends the handler's message there,
// as the framework does.
//
// Every member is defined here, inline, so that any module can catch and report the type
// without linking the module that shows the box.
#pragma once

#include "platform/winuser.h"

class CException;

namespace platform {
// Who shows the framework's error box for an exception: the ui module installs it when the
// program starts. Without one, ReportError shows nothing and answers IDOK.
using ExceptionReporter = int (*)(const CException& exception, UINT type, UINT messageId);
inline ExceptionReporter& ExceptionReporterSlot() {
  static ExceptionReporter reporter = nullptr;
  return reporter;
}
}  // namespace platform

class CException {
 public:
  CException() = default;
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;
  virtual ~CException() = default;

  // The message in the calling thread's UI language; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxCount, UINT* helpContext = nullptr) const {
    if (helpContext) *helpContext = 0;
    if (buffer && maxCount > 0) buffer[0] = L'\0';
    return FALSE;
  }
  // Shows the error box (OK, with a warning icon unless type names an icon); returns the
  // box's answer.
  virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const {
    platform::ExceptionReporter reporter = platform::ExceptionReporterSlot();
    return reporter ? reporter(*this, type, messageId) : IDOK;
  }
  void Delete() { delete this; }
};
