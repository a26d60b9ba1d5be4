// Icons from resources, drawn with their alpha.
#include "platform/icon.h"

#include "platform/display.h"
#include "platform/winapp.h"

#include <map>
#include <memory>
#include <mutex>

#include "device_context.h"
#include "image_surface.h"

// Loads icons from resources and draws them at a chosen size. LoadIconResource makes one icon per
// id and keeps it in a static map, so callers share the handle and must not destroy it. The icon
// owns its surface, hence no copying, but merely points at the resource's pixels, which IconImage
// hands to the installed reader.
struct HICON__ {
  HICON__(cairo_surface_t* s, const platform::ImageData* i) : Surface(s), Image(i) {}
  ~HICON__() { cairo_surface_destroy(Surface); }
  HICON__(const HICON__&) = delete;
  HICON__& operator=(const HICON__&) = delete;
  cairo_surface_t* Surface;
  const platform::ImageData* Image;  // the resource's pixels, valid for the run
};

namespace {
const platform::ImageData* IconImage(HICON icon) {
  return icon ? icon->Image : nullptr;
}
// Initialising this constant is what installs the reader; the comma expression only supplies a
// value.
const bool ReaderInstalled = (platform::SetIconImageReader(IconImage), true);
}  // namespace

HICON LoadIconResource(int id) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<HICON__>> icons;
  // Held from look-up to insertion, so two threads asking for one id get the same icon.
  std::lock_guard<std::mutex> hold(lock);
  auto it = icons.find(id);
  if (it != icons.end()) return it->second.get();
  const platform::ImageData* image = platform::FindIconResource(id);
  cairo_surface_t* surface = image ? platform::SurfaceFromImage(*image) : nullptr;
  // A failure is not recorded, so a later call tries again.
  if (!surface) return nullptr;
  // Shared for the whole run, as the platform's shared icons are.
  auto& icon = icons[id];
  icon = std::make_unique<HICON__>(surface, image);
  return icon.get();
}

HICON CWinApp::LoadIcon(UINT id) const {
  return LoadIconResource(static_cast<int>(id));
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int w, int h, UINT, HBRUSH, UINT) {
  platform::DeviceContext* dc = platform::AsDC(hdc);
  if (!dc || !icon) return FALSE;
  const int iw = cairo_image_surface_get_width(icon->Surface);
  const int ih = cairo_image_surface_get_height(icon->Surface);
  // DrawIcon passes 0 for both sizes to get the icon's own.
  if (w <= 0) w = iw;
  if (h <= 0) h = ih;
  cairo_t* cr = platform::CreateCairo(*dc);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(w) / iw, static_cast<double>(h) / ih);
  cairo_set_source_surface(cr, icon->Surface, 0, 0);
  // Scaling repeats or drops whole pixels rather than blending neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
