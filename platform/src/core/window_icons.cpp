// A window's big and small icons (WM_SETICON, WM_GETICON), shown by the window system
// for a top-level window, and the drag icon a minimised window without one asks for.
#include "core_internal.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<IconImageReader> IconReader{nullptr};
}  // namespace

void SetIconImageReader(IconImageReader reader) {
  IconReader.store(reader);
}

}  // namespace platform

namespace platform::detail {
namespace {

// TreeLock held.
void PublishIcons(const Window* w) {
  IconImageReader reader = IconReader.load();
  if (w->Parent || !w->Native || !reader) return;
  std::vector<const ImageData*> images;
  for (HICON icon : {w->BigIcon, w->SmallIcon})
    if (const ImageData* image = icon ? reader(icon) : nullptr) images.push_back(image);
  GetDisplay().SetIcons(w->Native, images);
}

}  // namespace

LRESULT SetWindowIcon(HWND hwnd, WPARAM which, HICON icon) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w || (which != ICON_BIG && which != ICON_SMALL)) return 0;
  HICON& slot = which == ICON_BIG ? w->BigIcon : w->SmallIcon;
  HICON previous = slot;
  slot = icon;
  PublishIcons(w);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetWindowIcon(HWND hwnd, WPARAM which) {
  std::lock_guard lock(TreeLock());
  Window* w = Lookup(hwnd);
  if (!w) return 0;
  HICON icon = which == ICON_BIG ? w->BigIcon : which == ICON_SMALL ? w->SmallIcon : nullptr;
  if (which == ICON_SMALL2) icon = w->SmallIcon ? w->SmallIcon : w->BigIcon;
  return reinterpret_cast<LRESULT>(icon);
}

void AskDragIcon(HWND hwnd) {
  {
    std::lock_guard lock(TreeLock());
    Window* w = Lookup(hwnd);
    if (!w || w->BigIcon || w->Minimized) return;
  }
  auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0));
  if (icon) SetWindowIcon(hwnd, ICON_BIG, icon);
}

}  // namespace platform::detail
