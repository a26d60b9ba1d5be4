/*
 * Parses the embedded logo SVG on first use and draws either the whole document or its emblem
 * layer into a cairo rectangle, with one mutex around both steps.
 */
#include "skin_vector.h"

#include <librsvg/rsvg.h>

#include <mutex>

#include "skin_art_sources.h"

namespace veltra::skin {
namespace {

RsvgHandle* Logo() {
  // The initialiser runs once, so a failed parse leaves nullptr for the rest of the run and
  // RenderLogo then draws nothing.
  static RsvgHandle* handle = [] {
    GError* error = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kLogoSvg), sizeof(kLogoSvg) - 1, &error);
    if (error) g_error_free(error);
    return h;
  }();
  return handle;
}

}  // namespace

void RenderLogo(cairo_t* cr, double x, double y, double w, double h, bool emblemOnly) {
  static std::mutex lock;  // one handle, rendered from any thread that paints
  std::lock_guard hold(lock);
  RsvgHandle* handle = Logo();
  if (!handle) return;
  RsvgRectangle viewport{x, y, w, h};
  GError* error = nullptr;
  if (emblemOnly) {
    // The emblem's own box (0, 0, 60, 60 of the document) fills the viewport.
    RsvgRectangle document{x, y, w * 260.0 / 60.0, h};
    // A 60 by 60 target gives a 260 by 60 document, so the clip bounds drawing to the target.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    rsvg_handle_render_layer(handle, cr, "#emblem", &document, &error);
    cairo_restore(cr);
  } else {
    rsvg_handle_render_document(handle, cr, &viewport, &error);
  }
  if (error) g_error_free(error);
}

}  // namespace veltra::skin
