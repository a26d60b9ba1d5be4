// The fonts of template dialogs: one font per face, point size and DPI, made on first
// use and kept for the whole run, as the dialogs and their controls share them.
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/font.h"
#include "platform/window_class.h"

namespace {

HFONT DialogFont(const wchar_t* face, int points, int dpi) {
  static std::mutex lock;
  // Never destroyed: the fonts stay reachable until the process ends.
  static auto* fonts = new std::map<std::tuple<std::wstring, int, int>, HFONT>;
  std::lock_guard<std::mutex> hold(lock);
  std::wstring name = face ? face : L"";
  HFONT& font = (*fonts)[{name, points, dpi}];
  if (!font) {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&lf);
  }
  return font;
}

}  // namespace

namespace platform {
// Installed with the window contexts (window_dc.cpp), which every painting program links.
void InstallDialogFont() {
  SetDialogFontProvider(DialogFont);
}
}  // namespace platform
