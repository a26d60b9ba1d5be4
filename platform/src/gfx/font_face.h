// A logical font resolved to an installed face through fontconfig and FreeType, with its
// pixel size and the metrics the GDI text calls use.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/font.h"

namespace platform {

class FontFace {
 public:
  static std::unique_ptr<FontFace> Resolve(const LOGFONTW& lf);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The em size in pixels, and ascent and descent of the cell in whole pixels.
  double em() const { return em_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int cellHeight() const { return ascent_ + descent_; }
  int averageWidth() const { return averageWidth_; }
  bool underline() const { return underline_; }
  bool strikeOut() const { return strikeOut_; }

  // The advance width of UTF-8 text in whole pixels.
  int Advance(const std::string& utf8) const;
  // Sets this font on cr (size, face and the GDI rendering options).
  void Apply(cairo_t* cr) const;

 private:
  FontFace() = default;
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  double em_ = 12;
  int ascent_ = 0;
  int descent_ = 0;
  int averageWidth_ = 0;
  bool underline_ = false;
  bool strikeOut_ = false;
};

// The fontconfig families tried, in order, for a face name of the program.
const char* const* FamiliesFor(const std::wstring& faceName);

}  // namespace platform
