// The logo's pictures and the icon painted from the pixels the build rendered from the SVG.
#include <cstdint>
#include <vector>

#include "skin_art.h"
#include "skin_logo_pixels.h"

namespace veltra::skin {
namespace {

void Paint(cairo_t* cr, const StoredPicture& picture) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(picture.Size.Width) * picture.Size.Height);
  // Runs are pairs: {3, p, 2, q} becomes p p p q q.
  for (size_t i = 0; i + 1 < picture.Runs.size(); i += 2)
    pixels.insert(pixels.end(), picture.Runs[i], picture.Runs[i + 1]);
  // Makes the buffer exactly as large as cairo will read, padding short data with transparent
  // pixels.
  pixels.resize(static_cast<size_t>(picture.Size.Width) * picture.Size.Height);
  // Cairo uses the vector's memory without copying it, so the surface must be gone before the
  // vector is.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, picture.Size.Width,
      picture.Size.Height, picture.Size.Width * 4);
  cairo_save(cr);
  // SOURCE replaces the ground, transparency included, instead of blending with it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace

void DrawLogo(cairo_t* cr, const Family& family, int dpiClass) {
  // An id that is not stored draws nothing and leaves the ground.
  for (const StoredPicture& picture : StoredLogoPictures())
    if (picture.Id == family.Ids[static_cast<size_t>(dpiClass)]) return Paint(cr, picture);
}

void DrawIcon(cairo_t* cr) {
  Paint(cr, StoredIcon());
}

}  // namespace veltra::skin
