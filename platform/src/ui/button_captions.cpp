/*
 * Looks up a standard button's caption in a table with an English and a Chinese text per id; an
 * unknown id gives an empty string, not null.
 */
#include "button_captions.h"

#include "platform/winuser.h"

namespace platform::ui {

bool IsChinese(LANGID language) {
  // The sublanguage is ignored: 0x0804 and 0x0404 both have primary language 4.
  return PRIMARYLANGID(language) == LANG_CHINESE;
}

const wchar_t* ButtonCaption(int id, LANGID language) {
  struct Caption {
    int Id;
    const wchar_t* English;
    const wchar_t* Chinese;
  };
  static const Caption captions[] = {
      {IDOK, L"OK", L"确定"},         {IDCANCEL, L"Cancel", L"取消"}, {IDYES, L"Yes", L"是"},
      {IDNO, L"No", L"否"},           {IDABORT, L"Abort", L"中止"},   {IDRETRY, L"Retry", L"重试"},
      {IDIGNORE, L"Ignore", L"忽略"},
  };
  for (const Caption& c : captions)
    if (c.Id == id) return IsChinese(language) ? c.Chinese : c.English;
  return L"";
}

}  // namespace platform::ui
