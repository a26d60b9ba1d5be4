// The CDC wrapper.
#include "device_context.h"
#include "platform/bitmap.h"
#include "temporary_wrappers.h"

// Wraps a device context handle in an object whose methods mostly forward to the global GDI calls
// of the same name and turn wrapper pointers into handles. Owned decides what happens to the
// handle at the end: a context made by CreateCompatibleDC is deleted by the destructor, while one
// taken by Attach is left alive. The selection methods return the replaced object through the
// FromHandle of its wrapper, so that a caller can select it again later.
CDC::~CDC() {
  if (Owned) DeleteDC();
}

// Refuses when a handle is already held, since overwriting it would lose a context that may be
// owned.
BOOL CDC::Attach(HDC hdc) {
  if (m_hDC || !hdc) return FALSE;
  m_hDC = hdc;
  Owned = false;
  return TRUE;
}

// Clears both fields, so the destructor leaves the handle alone; deleting a context that was
// created here then falls to the caller.
HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = nullptr;
  Owned = false;
  return hdc;
}

CDC* CDC::FromHandle(HDC hdc) {
  return platform::TemporaryWrapper<CDC>(hdc, [](HDC h) { return platform::AsDC(h) != nullptr; });
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
  if (m_hDC) return FALSE;
  m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
  Owned = m_hDC != nullptr;
  return Owned;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  BOOL ok = ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  Owned = false;
  return ok;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!bitmap) return nullptr;
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush) return nullptr;
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject)));
}

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen) return nullptr;
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font) return nullptr;
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

// The kind of the replaced object picks the wrapper type. In the default case the result is
// nullptr.
CGdiObject* CDC::SelectStockObject(int which) {
  HGDIOBJ previous = ::SelectObject(m_hDC, GetStockObject(which));
  switch (platform::KindOf(previous)) {
    case platform::GdiKind::kBrush:
      return CBrush::FromHandle(static_cast<HBRUSH>(previous));
    case platform::GdiKind::kPen:
      return CPen::FromHandle(static_cast<HPEN>(previous));
    case platform::GdiKind::kFont:
      return CFont::FromHandle(static_cast<HFONT>(previous));
    default:
      return nullptr;
  }
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (brush) ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
  if (!rect) return;
  // The brush is passed directly and never selected, so it can be deleted at once and the context
  // keeps its own brush.
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF colour) {
  // Right and bottom are exclusive: x = 10 and w = 5 give right = 15, which fills columns 10 to
  // 14.
  RECT r{x, y, x + w, y + h};
  FillSolidRect(&r, colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (brush) ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

POINT CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

SIZE CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, count, &size);
  return size;
}
