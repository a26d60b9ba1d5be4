// Logical font creation and the CFont wrapper.
#include <cstring>

#include "gdi_objects.h"
#include "platform/display.h"
#include "temporary_wrappers.h"

// Makes the font object that stands behind the returned handle. The FontObject constructor
// resolves the face at once, so the first use of a given font pays for the fontconfig match here
// and not at the first drawing.
HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  LOGFONTW copy = *lf;
  // The caller's face name may fill the array without a terminator. The copy is cut to 31
  // characters plus the terminator, and the caller's const structure stays as it was.
  copy.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return platform::Register(new platform::FontObject(copy));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most 31 characters. wcsncpy adds no terminator to a longer name, but the zeroed lf
  // already holds one in the last element.
  if (faceName) std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lf) {
  // Checked before the font is made: Attach would refuse a second handle, and the new font would
  // then have no owner.
  if (m_hObject) return FALSE;
  return Attach(CreateFontIndirectW(lf));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName) {
  if (m_hObject) return FALSE;
  return Attach(CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                            charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR faceName) {
  if (m_hObject) return FALSE;
  LOGFONTW lf{};
  // -MulDiv(points, dpi, 72), rounded to nearest.
  long long scaled = static_cast<long long>(pointSizeTenths) * platform::GetDpi();
  // The size is in tenths of a point, so the divisor is 72 * 10 and half of it, 360, is added to
  // round. At 96 dpi, 90 tenths give 8640, plus 360 is 9000, and 9000 / 720 is 12, stored as -12.
  // The minus sign makes FontFace::Resolve read it as the em size, not the cell height.
  lf.lfHeight = -static_cast<LONG>((scaled + 360) / 720);
  lf.lfWeight = FW_NORMAL;
  if (faceName) std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTW* lf) const {
  // With a null lf this returns the size of a LOGFONTW and copies nothing, as CopyOut does for a
  // null buffer.
  return ::GetObject(m_hObject, sizeof(LOGFONTW), lf);
}

CFont* CFont::FromHandle(HFONT font) {
  // The test passes only for a handle whose live object is a font, so a brush or pen handle fails
  // it.
  return platform::TemporaryWrapper<CFont>(font, [](HFONT f) { return platform::AsFont(f) != nullptr; });
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
  return platform::TemporaryWrapper<CBrush>(brush, [](HBRUSH b) { return platform::AsBrush(b) != nullptr; });
}

CPen* CPen::FromHandle(HPEN pen) {
  return platform::TemporaryWrapper<CPen>(pen, [](HPEN p) { return platform::AsPen(p) != nullptr; });
}
