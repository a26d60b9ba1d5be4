// Resolution of logical fonts: face-name mapping, fontconfig matching, FreeType metrics.
#include "font_face.h"

#include "text_run_cache.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <compare>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// One FreeType face per font file and index, shared by every font of that face.
struct LoadedFace {
  FT_Face Ft = nullptr;
  cairo_font_face_t* Cairo = nullptr;
};

// Guards the table of resolved fonts and, through Resolve, the face table inside Load, which takes
// no lock itself.
std::mutex& FaceLock() {
  static std::mutex lock;
  return lock;
}

FT_Library Library() {
  // Initialised once, at the first call. If FreeType fails to start, the pointer stays null and
  // Load treats every file as unloadable.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    return lib;
  }();
  return library;
}

// Returns the cached face for a file and index, opening it at the first request. Call it with
// FaceLock held, since the static map has no other protection. Entries are never removed: cairo's
// face uses the FT_Face without owning it, so the FT_Face must live at least as long as any font
// built on it.
LoadedFace Load(const std::string& file, int index) {
  static std::map<std::pair<std::string, int>, LoadedFace> faces;
  auto key = std::make_pair(file, index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  LoadedFace loaded;
  if (Library() && FT_New_Face(Library(), file.c_str(), index, &loaded.Ft) == 0) {
    loaded.Cairo = cairo_ft_font_face_create_for_ft_face(loaded.Ft, 0);
  } else {
    loaded.Ft = nullptr;
  }
  // A failed load is stored too, as a pair of null pointers, so a broken file is tried only once.
  faces[key] = loaded;
  return loaded;
}

struct Match {
  std::string File;
  int Index = 0;
};

// Asks fontconfig for the installed file closest to the logical font. An empty File in the result
// means there is no match, and Resolve then falls back to a cairo toy face.
Match FindFace(const LOGFONTW& lf) {
  Match match;
  FcPattern* pattern = FcPatternCreate();
  // The length is bounded because a name may fill the whole array without a terminator.
  std::wstring name(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
  // The families are added in order of preference, and the list ends at its null entry.
  for (const char* const* f = FamiliesFor(name); *f; ++f) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(*f));
  }
  int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
  // LOGFONT weights use the OpenType scale, while fontconfig has its own: 400 becomes 80 and 700
  // becomes 200.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // FcFontMatch needs both substitutions done first: the configuration's rules, then the defaults
  // for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  if (found) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to the found pattern, so it is copied before the pattern is destroyed.
      match.File = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.Index = index;
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return match;
}

// Vertical metrics in font units: the Windows ascent and descent when the face has them.
struct UnitMetrics {
  double Ascent = 0.8, Descent = 0.2, Average = 0.5;  // fractions of the em without a face
};

UnitMetrics Metrics(FT_Face face) {
  UnitMetrics m;
  // Without a usable face the defaults stand, and a zero em size never reaches the divisions
  // below.
  if (!face || face->units_per_EM == 0) return m;
  const double upem = face->units_per_EM;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Both fields zero would give a cell of no height, so such a table is passed over in favour of
  // the face's own ascender and descender.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    m.Ascent = os2->usWinAscent / upem;
    m.Descent = os2->usWinDescent / upem;
  } else {
    m.Ascent = face->ascender / upem;
    // FreeType gives the descender as a negative number below the baseline; the minus turns it
    // into a positive depth.
    m.Descent = -face->descender / upem;
  }
  if (os2 && os2->xAvgCharWidth > 0) m.Average = os2->xAvgCharWidth / upem;
  return m;
}

// What of a LOGFONT makes the resolved font: the face's match (name, weight, slant), the size
// and the rendering.
struct FontKey {
  std::wstring Name;
  LONG Height = 0;
  LONG Weight = 0;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Aliased = false;
  // Compares the members in the order declared, which gives std::map its ordering. A LOGFONT field
  // that Resolve or FindFace starts to read must also become a member here, or fonts that differ
  // in it would share one entry.
  auto operator<=>(const FontKey&) const = default;
};

FontKey KeyOf(const LOGFONTW& lf) {
  FontKey key;
  key.Name.assign(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
  key.Height = lf.lfHeight;
  // FindFace treats FW_DONTCARE as FW_NORMAL, so both share one entry.
  key.Weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  key.Italic = lf.lfItalic != 0;
  key.Underline = lf.lfUnderline != 0;
  key.StrikeOut = lf.lfStrikeOut != 0;
  key.Aliased = lf.lfQuality == NONANTIALIASED_QUALITY;
  return key;
}

// The fonts resolved so far; a program makes a few dozen, and the table is emptied should one
// ever make many more (the fonts in use keep theirs).
constexpr std::size_t kMostFontsKept = 512;
std::map<FontKey, std::shared_ptr<const FontFace>>& Resolved() {
  static std::map<FontKey, std::shared_ptr<const FontFace>> fonts;
  return fonts;
}

}  // namespace

const char* const* FamiliesFor(const std::wstring& faceName) {
  static const char* const serif[] = {"Noto Serif CJK SC", "WenQuanYi Zen Hei", "Noto Sans CJK SC", nullptr};
  static const char* const sans[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei", nullptr};
  static const wchar_t* const serifNames[] = {L"宋体", L"新宋体", L"SimSun", L"NSimSun"};
  // The comparison is exact, including case. Any other name, an empty one included, gets the sans
  // list. Both lists are static, so callers may keep the pointer.
  for (const wchar_t* s : serifNames) {
    if (faceName == s) return serif;
  }
  return sans;
}

std::shared_ptr<const FontFace> FontFace::Resolve(const LOGFONTW& lf) {
  const FontKey key = KeyOf(lf);
  // Held until the font is in the table, so two threads asking for the same new font cannot both
  // resolve it.
  std::lock_guard<std::mutex> hold(FaceLock());
  auto& fonts = Resolved();
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  std::shared_ptr<FontFace> font(new FontFace);
  Match match = FindFace(lf);
  LoadedFace loaded = match.File.empty() ? LoadedFace{} : Load(match.File, match.Index);
  UnitMetrics m = Metrics(loaded.Ft);
  const double cell = m.Ascent + m.Descent;
  // The sign of lfHeight picks its meaning: negative is the em size, positive the height of the
  // whole cell, zero a default of 12 pixels. With ascent 0.9 and descent 0.3 the cell is 1.2 em,
  // so a height of 20 gives an em of about 16.67.
  if (lf.lfHeight < 0) {
    font->EmPixels = -static_cast<double>(lf.lfHeight);
  } else if (lf.lfHeight > 0) {
    font->EmPixels = lf.lfHeight / cell;
  } else {
    font->EmPixels = 12;
  }
  font->AscentPixels = static_cast<int>(std::lround(m.Ascent * font->EmPixels));
  // For a positive height the descent is what the ascent leaves, so both add up to exactly the
  // requested cell. In the case above the ascent is 15 and the descent 5; rounding each alone
  // could miss the total by a pixel.
  font->DescentPixels = lf.lfHeight > 0 ? static_cast<int>(lf.lfHeight) - font->AscentPixels
                                        : static_cast<int>(std::lround(m.Descent * font->EmPixels));
  font->AverageWidthPixels = static_cast<int>(std::lround(m.Average * font->EmPixels));
  font->HasUnderline = lf.lfUnderline != 0;
  font->HasStrikeOut = lf.lfStrikeOut != 0;

  // Either branch yields a reference that this font owns and its destructor drops; the one kept in
  // Load's table is separate.
  font->Face = loaded.Cairo ? cairo_font_face_reference(loaded.Cairo)
                            : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                                         CAIRO_FONT_WEIGHT_NORMAL);
  font->Options = cairo_font_options_create();
  cairo_font_options_set_antialias(
      font->Options, lf.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(font->Options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(font->Options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_matrix_t size, identity;
  // The em size is the font matrix and the device matrix is the identity, so one unit is one pixel
  // in the extents that Layout reads.
  cairo_matrix_init_scale(&size, font->EmPixels, font->EmPixels);
  cairo_matrix_init_identity(&identity);
  font->Scaled = cairo_scaled_font_create(font->Face, &size, &identity, font->Options);
  if (fonts.size() >= kMostFontsKept) fonts.clear();
  fonts.emplace(key, font);
  return font;
}

FontFace::~FontFace() {
  // The cache finds runs by the font's address. They must go before the memory is freed, or a
  // later font at the same address could be given this one's glyphs.
  TextRunCache::Shared().Forget(this);
  cairo_scaled_font_destroy(Scaled);
  cairo_font_options_destroy(Options);
  cairo_font_face_destroy(Face);
}

// Looks the text up in the cache and, if it is absent, lets cairo turn it into glyphs and measures
// them. Empty text, or text cairo cannot convert, gives a run with no glyphs and advance 0, and
// that run is cached like any other.
std::shared_ptr<const FontFace::Run> FontFace::Layout(const std::string& utf8) const {
  TextRunCache& cache = TextRunCache::Shared();
  if (std::shared_ptr<const Run> kept = cache.Find(this, utf8)) return kept;
  // The glyphs as cairo sets the text from (0, 0), and its extents as cairo measures them.
  auto run = std::make_shared<Run>();
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (!utf8.empty() &&
      cairo_scaled_font_text_to_glyphs(Scaled, 0, 0, utf8.c_str(), -1, &glyphs, &count, nullptr, nullptr,
                                       nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0) {
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(Scaled, glyphs, count, &extents);
    // Rounded once over the whole text, so rounding errors do not add up glyph by glyph.
    run->Advance = static_cast<int>(std::lround(extents.x_advance));
    for (int i = 0; i < count; ++i) {
      // Each glyph is measured alone at the origin, which gives its own advance independent of its
      // place in the text.
      cairo_glyph_t one{glyphs[i].index, 0, 0};
      cairo_scaled_font_glyph_extents(Scaled, &one, 1, &extents);
      run->Glyphs.push_back(Run::Glyph{glyphs[i].index, extents.x_advance, extents.y_advance});
    }
  }
  // Cairo allocated the array; freeing it is also fine when it is still null.
  cairo_glyph_free(glyphs);
  cache.Keep(this, utf8, run);
  return run;
}

void FontFace::Apply(cairo_t* cr) const {
  // Sets face, size and options in one step. The scaled font was made for an identity transform,
  // so cr should have no scaling or rotation of its own.
  cairo_set_scaled_font(cr, Scaled);
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps what it parsed of the system's font configuration for the whole run and
// never frees it; that is not a leak of ours, so the leak checker is told to pass it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
