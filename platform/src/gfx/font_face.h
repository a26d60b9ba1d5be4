// A logical font resolved to an installed face through fontconfig and FreeType, with its
// pixel size and the metrics the GDI text calls use. A resolved font never changes, so every
// logical font of the same face, weight, slant, size and rendering shares one: the program
// creates fonts for each drawing, and a fontconfig match costs more than the drawing.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"

namespace platform {

class FontFace {
 public:
  // The font for lf: resolved at its first use, shared from then on (any thread).
  static std::shared_ptr<const FontFace> Resolve(const LOGFONTW& lf);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The em size in pixels, and ascent and descent of the cell in whole pixels.
  double Em() const { return EmPixels; }
  int Ascent() const { return AscentPixels; }
  int Descent() const { return DescentPixels; }
  int CellHeight() const { return AscentPixels + DescentPixels; }
  int AverageWidth() const { return AverageWidthPixels; }
  bool Underline() const { return HasUnderline; }
  bool StrikeOut() const { return HasStrikeOut; }

  // How UTF-8 text is set in this font: each glyph with its advance to the next, and the text's
  // advance width in whole pixels. Worked out at a text's first use and kept a while
  // (TextRunCache): labels draw and measure the same texts at every paint.
  struct Run {
    struct Glyph {
      unsigned long Index = 0;
      double XAdvance = 0;
      double YAdvance = 0;
    };
    std::vector<Glyph> Glyphs;
    int Advance = 0;
  };
  std::shared_ptr<const Run> Layout(const std::string& utf8) const;
  // The advance width of UTF-8 text in whole pixels.
  int Advance(const std::string& utf8) const { return Layout(utf8)->Advance; }
  // Sets this font on cr (size, face and the GDI rendering options).
  void Apply(cairo_t* cr) const;

 private:
  FontFace() = default;
  cairo_font_face_t* Face = nullptr;
  cairo_scaled_font_t* Scaled = nullptr;
  cairo_font_options_t* Options = nullptr;
  double EmPixels = 12;
  int AscentPixels = 0;
  int DescentPixels = 0;
  int AverageWidthPixels = 0;
  bool HasUnderline = false;
  bool HasStrikeOut = false;
};

// The fontconfig families tried, in order, for a face name of the program.
const char* const* FamiliesFor(const std::wstring& faceName);

}  // namespace platform
