// Dialog templates: the layout of a dialog and its controls, as the resource compiler
// would hold it, kept in a registry by template id and language. A dialog that exists
// in two languages has one template per language.
//
// Places and sizes are in dialog units of the template's font; the dialog code turns
// them into pixels. Control classes are the platform's class names: "Button", "Edit",
// "Static", "ComboBox", "msctls_trackbar32", "msctls_progress32".
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <vector>

// The id of controls that nobody addresses.
constexpr int IDC_STATIC = -1;

namespace platform {

struct DialogItemTemplate {
  int Id = IDC_STATIC;
  std::wstring ClassName;
  std::wstring Text;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  short X = 0;
  short Y = 0;
  short Cx = 0;
  short Cy = 0;
};

struct DialogTemplate {
  UINT Id = 0;
  LANGID Language = 0;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  short X = 0;
  short Y = 0;
  short Cx = 0;
  short Cy = 0;
  std::wstring Caption;
  std::wstring FontName;
  WORD FontSize = 0;  // points
  std::vector<DialogItemTemplate> Items;
};

// Adds a template, keyed by its id and language. A template already registered under
// the same key is replaced (pointers to it become invalid). Safe to call from any
// thread.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);

// The template id in language; else in RESOURCE_FALLBACK_LANGUAGE (English); else the one language it
// has (the lowest LANGID when several). nullptr when the id has no template.
const DialogTemplate* FindDialogTemplate(UINT id, LANGID language);
// FindDialogTemplate in the calling thread's UI language.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace platform
