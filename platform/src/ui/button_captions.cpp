#include "button_captions.h"

#include "platform/winuser.h"

namespace platform::ui {

bool IsChinese(LANGID language) {
  return PRIMARYLANGID(language) == LANG_CHINESE;
}

const wchar_t* ButtonCaption(int id, LANGID language) {
  struct Caption {
    int id;
    const wchar_t* english;
    const wchar_t* chinese;
  };
  static const Caption captions[] = {
      {IDOK, L"OK", L"确定"},         {IDCANCEL, L"Cancel", L"取消"}, {IDYES, L"Yes", L"是"},
      {IDNO, L"No", L"否"},           {IDABORT, L"Abort", L"中止"},   {IDRETRY, L"Retry", L"重试"},
      {IDIGNORE, L"Ignore", L"忽略"},
  };
  for (const Caption& c : captions)
    if (c.id == id) return IsChinese(language) ? c.chinese : c.english;
  return L"";
}

}  // namespace platform::ui
