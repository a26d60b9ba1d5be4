// GDI text: TextOut, DrawText, extents and metrics in the selected font.
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "device_context.h"
#include "font_face.h"
#include "platform/cstring.h"

using platform::AsDC;
using platform::DeviceContext;
using platform::FontFace;

namespace {

// A context with no font selected falls back to the stock GUI font, so drawing and measuring agree
// on the face.
const FontFace& FaceOf(const DeviceContext& dc) {
  if (dc.Font) return dc.Font->Face();
  return platform::AsFont(GetStockObject(DEFAULT_GUI_FONT))->Face();
}

// Null text counts as empty whatever count says, and a negative count means the text runs to its
// terminator.
int Length(LPCWSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::wcslen(text)) : count;
}

// Draws one line with its cell's top-left at (x, y), inside the context's clip and, when
// given, the logical rectangle clipRect.
void DrawLine(DeviceContext& dc, int x, int y, const std::wstring& line, const RECT* clipRect) {
  const FontFace& face = FaceOf(dc);
  // Sharing ownership keeps the run alive through the drawing, even if the cache lets it go
  // meanwhile.
  const std::shared_ptr<const FontFace::Run> run = face.Layout(platform::ToUtf8(line));
  const int width = run->Advance;
  cairo_t* cr = platform::CreateCairo(dc);
  if (clipRect) {
    cairo_rectangle(cr, clipRect->left, clipRect->top, clipRect->right - clipRect->left,
                    clipRect->bottom - clipRect->top);
    // cairo_clip intersects with the clip already set and clears the path, so the rectangle is not
    // filled later.
    cairo_clip(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // The background spans the line's advance by the cell height and is painted first, so that the
  // glyphs lie on top of it.
  if (dc.BkMode == OPAQUE) {
    cairo_set_source_rgb(cr, GetRValue(dc.BkColour) / 255.0, GetGValue(dc.BkColour) / 255.0,
                         GetBValue(dc.BkColour) / 255.0);
    cairo_rectangle(cr, x, y, width, face.CellHeight());
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, GetRValue(dc.TextColour) / 255.0, GetGValue(dc.TextColour) / 255.0,
                       GetBValue(dc.TextColour) / 255.0);
  if (!run->Glyphs.empty()) {
    face.Apply(cr);
    // Placed from the line's origin on as cairo places the glyphs of a text, advance by advance.
    std::vector<cairo_glyph_t> placed;
    placed.reserve(run->Glyphs.size());
    // Cairo places glyphs on the baseline while y is the top of the cell: with y = 10 and an
    // ascent of 12 the baseline is 22.
    double gx = x, gy = y + face.Ascent();
    for (const FontFace::Run::Glyph& glyph : run->Glyphs) {
      placed.push_back(cairo_glyph_t{glyph.Index, gx, gy});
      gx += glyph.XAdvance;
      gy += glyph.YAdvance;
    }
    cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
  }
  if (face.Underline()) {
    cairo_rectangle(cr, x, y + face.Ascent() + 1, width, 1);
    cairo_fill(cr);
  }
  if (face.StrikeOut()) {
    // A third of the ascent above the baseline: with y = 10 and an ascent of 12 the stroke is at
    // 10 + 12 - 4 = 18.
    cairo_rectangle(cr, x, y + face.Ascent() - face.Ascent() / 3, width, 1);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
}

int Width(const FontFace& face, const std::wstring& s) {
  return face.Advance(platform::ToUtf8(s));
}

// Breaks text into lines at line feeds and, with DT_WORDBREAK, where a line would grow
// wider than maxWidth (after the last blank that fits, else after the last character).
std::vector<std::wstring> Lines(const FontFace& face, const std::wstring& text, UINT format, int maxWidth) {
  std::vector<std::wstring> lines;
  // Line breaks are dropped, not turned into blanks, so "a\r\nb" becomes "ab". DT_WORDBREAK has no
  // effect here, and the result is one line even for empty text.
  if (format & DT_SINGLELINE) {
    std::wstring one;
    for (wchar_t c : text) {
      if (c != L'\r' && c != L'\n') one += c;
    }
    lines.push_back(one);
    return lines;
  }
  std::wstring current;
  auto flush = [&] {
    lines.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r') continue;
    if (c == L'\n') {
      flush();
      continue;
    }
    current += c;
    // A lone character wider than maxWidth stays on its line, so breaking by width cannot yield an
    // empty line or loop without progress.
    if ((format & DT_WORDBREAK) && current.size() > 1 && Width(face, current) > maxWidth) {
      // The search starts before the character just added, so a blank that itself overflows is not
      // taken as the break.
      size_t blank = current.find_last_of(L' ', current.size() - 2);
      // A blank at position 0 would leave an empty line, so it does not count. If "ab c" is too
      // wide, blank is 2: "ab" is flushed, the blank is dropped and "c" starts the next line.
      if (blank != std::wstring::npos && blank > 0) {
        std::wstring rest = current.substr(blank + 1);
        current.erase(blank);
        flush();
        current = rest;
      } else {
        // With no usable blank, the character that overflowed moves to the next line.
        current.pop_back();
        flush();
        current = c;
      }
    }
  }
  // Runs even when current is empty, so empty text gives one line and a trailing line feed adds an
  // empty one, which counts towards the height.
  flush();
  return lines;
}

// The longest start of line that fits maxWidth with "..." after it.
std::wstring WithEllipsis(const FontFace& face, std::wstring line, int maxWidth) {
  if (Width(face, line) <= maxWidth) return line;
  while (!line.empty() && Width(face, line + L"...") > maxWidth) line.pop_back();
  // When not even one character fits, the result is "..." alone, which may still be wider than
  // maxWidth.
  return line + L"...";
}

}  // namespace

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  DeviceContext* dc = AsDC(hdc);
  // Null text passes when count is zero or negative and is drawn as an empty line.
  if (!dc || (!text && count > 0)) return FALSE;
  DrawLine(*dc, x, y, std::wstring(text ? text : L"", Length(text, count)), nullptr);
  return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc || !rect || (!text && count > 0)) return 0;
  const FontFace& face = FaceOf(*dc);
  const RECT box = *rect;
  const int boxWidth = box.right - box.left;
  std::vector<std::wstring> lines =
      Lines(face, std::wstring(text ? text : L"", Length(text, count)), format, boxWidth);
  if (format & DT_END_ELLIPSIS) {
    // Every line is shortened on its own, and before DT_CALCRECT measures, so the reported width
    // is that of the shortened text.
    for (auto& line : lines) line = WithEllipsis(face, line, boxWidth);
  }
  const int lineHeight = face.CellHeight();
  const int height = lineHeight * static_cast<int>(lines.size());
  // Measuring draws nothing and keeps the left and top edges; the width may shrink or grow to the
  // widest line.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, Width(face, line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int y = box.top;
  // Vertical alignment applies to single lines only; other text starts at the top. With top 0,
  // bottom 30 and a line height of 16, DT_VCENTER gives y = 7.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = (box.top + box.bottom - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      y = box.bottom - lineHeight;
    }
  }
  for (const auto& line : lines) {
    int w = Width(face, line);
    int x = box.left;
    if (format & DT_CENTER) {
      x = (box.left + box.right - w) / 2;
    } else if (format & DT_RIGHT) {
      x = box.right - w;
    }
    DrawLine(*dc, x, y, line, (format & DT_NOCLIP) ? nullptr : &box);
    y += lineHeight;
  }
  return height;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc || !size || (!text && count > 0)) return FALSE;
  const FontFace& face = FaceOf(*dc);
  size->cx = face.Advance(platform::ToUtf8(std::wstring_view(text, Length(text, count))));
  size->cy = face.CellHeight();
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  DeviceContext* dc = AsDC(hdc);
  if (!dc || !metrics) return FALSE;
  const FontFace& face = FaceOf(*dc);
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = face.CellHeight();
  metrics->tmAscent = face.Ascent();
  metrics->tmDescent = face.Descent();
  // The part of the cell beyond the em size, held at zero for faces whose cell is smaller: a cell
  // of 16 with an em of 13.3 gives 3.
  metrics->tmInternalLeading = std::max(0, face.CellHeight() - static_cast<int>(std::lround(face.Em())));
  metrics->tmAveCharWidth = face.AverageWidth();
  metrics->tmMaxCharWidth = static_cast<LONG>(std::lround(face.Em()));
  // A zero lfWeight means no preference, so it is reported as FW_NORMAL, as is a context without a
  // font.
  metrics->tmWeight = dc->Font && dc->Font->LogFont().lfWeight ? dc->Font->LogFont().lfWeight : FW_NORMAL;
  return TRUE;
}
