// System colours and their stock brushes.
#include "platform/sys_colors.h"

#include <map>
#include <mutex>

#include "gdi_objects.h"

namespace {

// The table is a function-local static, so it is built on the first call and stays constant, which
// lets both lookups below read it without a lock.
const std::map<int, COLORREF>& Colours() {
  static const std::map<int, COLORREF> colours = {
      {COLOR_SCROLLBAR, RGB(200, 200, 200)},    {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(100, 100, 100)},  {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 120, 215)},      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(240, 240, 240)},      {COLOR_BTNSHADOW, RGB(160, 160, 160)},
      {COLOR_GRAYTEXT, RGB(109, 109, 109)},     {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
  };
  return colours;
}

}  // namespace

COLORREF GetSysColor(int index) {
  auto it = Colours().find(index);
  // An index without an entry gives black, the same value as COLOR_WINDOWTEXT.
  return it == Colours().end() ? RGB(0, 0, 0) : it->second;
}

HBRUSH GetSysColorBrush(int index) {
  auto it = Colours().find(index);
  if (it == Colours().end()) return nullptr;
  // Stock brushes for the whole run, one per colour index.
  static std::mutex lock;
  // The lookup above has already turned away indexes without a colour, so the subscript stays in
  // range as long as COLOR_3DDKSHADOW is the highest index in the table.
  static HBRUSH brushes[COLOR_3DDKSHADOW + 1] = {};
  std::lock_guard<std::mutex> hold(lock);
  HBRUSH& brush = brushes[index];
  if (!brush) {
    auto* b = new platform::BrushObject(false, it->second);
    // Marked as stock before Register makes a handle for it.
    b->Stock = true;
    brush = platform::Register(b);
  }
  return brush;
}
