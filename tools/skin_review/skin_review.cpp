// Renders every skin picture of the table to PNG files for review:
//   skin_review OUTPUT_DIR [CLASS...]
// writes OUTPUT_DIR/class<N>/<id>-<family>.png for the DPI classes given (all five by
// default), the drop-button PNGs among them, OUTPUT_DIR/icon-128.png, and for each class
// OUTPUT_DIR/preview-six-class<N>.png and preview-twelve-class<N>.png, the main window's
// backgrounds with the pictures of its controls at their places.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "layout_preview.h"
#include "skin/skin_painter.h"
#include "skin/skin_table.h"

namespace {

// Turns straight-alpha pixels into the premultiplied form that cairo's ARGB32 format requires;
// copied unchanged, half-transparent edges would come out too bright.
bool WriteImage(const platform::ImageData& image, const std::filesystem::path& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.Height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.Width; ++x) {
      std::uint32_t p = image.Pixels[static_cast<size_t>(y) * image.Width + x], a = p >> 24;
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      // Alpha 255 leaves a channel as it is and alpha 0 clears it.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool WriteBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, because fclose stands first. Its result counts
  // too: buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Returns 2 for missing arguments, 1 when at least one picture failed and 0 otherwise. A failed
// picture is reported and the run goes on with the next.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [CLASS...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::vector<int> classes;
  for (int i = 2; i < argc; ++i) classes.push_back(std::atoi(argv[i]));
  if (classes.empty()) classes = {0, 1, 2, 3, 4};
  int written = 0, failed = 0;
  // Only counts and reports; the picture has already been written, or has failed, when the
  // argument ok is evaluated.
  auto write = [&](bool ok, const std::filesystem::path& path) {
    ok ? ++written : ++failed;
    if (!ok) std::fprintf(stderr, "could not write %s\n", path.c_str());
  };
  for (int c : classes) {
    const std::filesystem::path dir = out / ("class" + std::to_string(c));
    std::filesystem::create_directories(dir);
    for (const veltra::skin::Family& f : veltra::skin::BitmapFamilies()) {
      // The range test must come before Ids[c] is read, as classes come unchecked from the command
      // line. An id of 0 means the family has no picture in this class, which is not a failure.
      if (c < 0 || c > 4 || f.Ids[c] == 0) continue;
      const std::filesystem::path path = dir / (std::to_string(f.Ids[c]) + "-" + f.Name + ".png");
      const platform::ImageData* image = veltra::skin::PaintBitmap(f.Ids[c]);
      // A null picture counts as a failure, and the && keeps it from being dereferenced.
      write(image && WriteImage(*image, path), path);
    }
    for (const veltra::skin::Family& f : veltra::skin::PngFamilies()) {
      if (c < 0 || c > 4 || f.Ids[c] == 0) continue;
      const std::filesystem::path path = dir / (std::to_string(f.Ids[c]) + "-" + f.Name + ".png");
      const std::vector<std::uint8_t>* bytes = veltra::skin::PaintPng(f.Ids[c]);
      // These pictures are already encoded, so their bytes go to the file as they are.
      write(bytes && WriteBytes(*bytes, path), path);
    }
  }
  std::filesystem::create_directories(out);
  for (int c : classes) {
    if (c < 0 || c > 4) continue;
    // The layout numbers WriteLayoutPreview takes: 0 for six outputs, 2 for twelve.
    for (int layout : {0, 2}) {
      const std::filesystem::path preview =
          out / ((layout == 0 ? "preview-six-class" : "preview-twelve-class") + std::to_string(c) + ".png");
      write(WriteLayoutPreview(layout, c, preview), preview);
    }
  }
  const std::filesystem::path icon = out / "icon-128.png";
  const platform::ImageData* image = veltra::skin::PaintIcon(veltra::skin::kIconId);
  write(image && WriteImage(*image, icon), icon);
  std::printf("%d pictures written to %s\n", written, out.c_str());
  return failed ? 1 : 0;
}
