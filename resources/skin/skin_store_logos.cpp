// Renders the logo's pictures from the SVG source and writes them as a C++ source file of
// runs of pixels (skin_logo_pixels.h) for the program to paint:
//   skin_store_logos OUTPUT.cpp
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "skin/skin_logo_art.h"
#include "skin/skin_table.h"

namespace {

using veltra::skin::Size;

struct Rendered {
  int Id;
  veltra::skin::Size Size;
  std::vector<std::uint32_t> Runs;
};

// Draws one picture and packs its pixels as a flat list of pairs, a count and then a pixel.
template <typename Draw>
Rendered Render(int id, Size size, Draw draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.Width, size.Height);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  Rendered r{id, size, {}};
  for (int y = 0; y < size.Height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < size.Width; ++x) {
      // An equal pixel raises the count just before the last value; a different one starts a new
      // pair. So p p q becomes {2, p, 1, q}. Runs may continue from one row into the next, because
      // the reader fills the picture as one sequence and row padding is skipped here.
      if (!r.Runs.empty() && r.Runs[r.Runs.size() - 1] == row[x])
        ++r.Runs[r.Runs.size() - 2];
      else
        r.Runs.insert(r.Runs.end(), {1u, row[x]});
    }
  }
  cairo_surface_destroy(s);
  return r;
}

// Writes the pairs as a hexadecimal array, eight numbers to a line.
void WriteRuns(FILE* out, const std::string& name, const Rendered& r) {
  std::fprintf(out, "constexpr std::uint32_t %s[] = {", name.c_str());
  for (size_t i = 0; i < r.Runs.size(); ++i)
    std::fprintf(out, "%s%#x,", i % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(r.Runs[i]));
  std::fprintf(out, "};\n");
}

}  // namespace

// Returns 0 on success, 1 when the file can't be written and 2 for a wrong number of arguments.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_store_logos OUTPUT.cpp\n");
    return 2;
  }
  std::vector<Rendered> pictures;
  for (const veltra::skin::Family& f : veltra::skin::BitmapFamilies()) {
    if (f.Look != veltra::skin::Look::kLogo && f.Look != veltra::skin::Look::kStartLogo) continue;
    for (int c = 0; c < 5; ++c) {
      // An id of 0 marks a DPI class without a picture of its own.
      if (f.Ids[c] == 0) continue;
      pictures.push_back(Render(f.Ids[c], f.Sizes[c],
                                [&](cairo_t* cr) { veltra::skin::RenderLogoPicture(cr, f, c, f.Sizes[c]); }));
    }
  }
  const Rendered icon = Render(veltra::skin::kIconId, veltra::skin::kIconSize,
                               [](cairo_t* cr) { veltra::skin::RenderIcon(cr, veltra::skin::kIconSize); });

  // The text goes to a temporary name first, so a run that fails while writing does not leave half
  // a source file under the real name.
  const std::string path = argv[1], temporary = path + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) {
    std::perror(temporary.c_str());
    return 1;
  }
  std::fprintf(out,
               "// Written by skin_store_logos from resources/skin/art/logo.svg.\n"
               "#include \"skin_logo_pixels.h\"\n\nnamespace veltra::skin {\nnamespace {\n\n");
  // The arrays are named after the ids, and the picture list written below refers to them by these
  // names. A repeated id would define the same array twice.
  for (const Rendered& r : pictures) WriteRuns(out, "kRuns" + std::to_string(r.Id), r);
  WriteRuns(out, "kIconRuns", icon);
  std::fprintf(out, "\nconstexpr StoredPicture kPictures[] = {\n");
  for (const Rendered& r : pictures)
    std::fprintf(out, "    {%d, {%d, %d}, kRuns%d},\n", r.Id, r.Size.Width, r.Size.Height, r.Id);
  std::fprintf(out, "};\nconstexpr StoredPicture kIcon{%d, {%d, %d}, kIconRuns};\n\n}  // namespace\n\n",
               icon.Id, icon.Size.Width, icon.Size.Height);
  std::fprintf(out,
               "std::span<const StoredPicture> StoredLogoPictures() {\n  return kPictures;\n}\n"
               "const StoredPicture& StoredIcon() {\n  return kIcon;\n}\n\n}  // namespace veltra::skin\n");
  // The error flag has to be read before fclose, after which the stream can't be used.
  const bool written = std::ferror(out) == 0;
  // fclose comes first so that the stream is closed in any case and a failure to write out the
  // last buffered text is noticed. The rename only happens when both checks pass.
  if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
