/*
 * Paints a combo box by hand: the closed face on WM_PAINT through a memory bitmap, the rows of the
 * drop list on each draw request. Texts, icons and colours come from m_Items, which is indexed
 * with the list's own indices, so items have to enter through AddItem and the list must keep the
 * order of insertion. The mouse handlers set flags and invalidate the face, and the next WM_PAINT
 * shows the result. The row under the cursor is looked up when the list asks for its colours, and
 * DrawListItem then gives it the hot fill. Face and rows share m_font, so FitTextFont belongs
 * after the items and the final width.
 */
#include "controls/mycombobox.h"

#include <algorithm>
#include <cassert>
#include <cwchar>

#include "look/fonts.h"
#include "look/palette.h"
#include "platform/bitmap.h"
#include "platform/paint_dc.h"
#include "platform/resource_stream.h"
#include "ui/dpi.h"

namespace {

constexpr int kDropButtonWidth = 22;
constexpr int kIconSize = 16;
constexpr int kTextLeftAfterIcon = 26;
// At 96 DPI, grown with the screen's DPI: where an item's text starts, the room a text keeps
// before the drop button, and the height of a drop-list item.
constexpr int kTextLeft = 5;
constexpr int kGapBeforeButton = 3;
constexpr int kListItemHeight = 30;
// The smallest character cell at which an item's text is still read with ease.
constexpr int kSmallestReadableHeight = 11;

// A size at 96 DPI for the screen's DPI; as it stands while no DPI has been read.
int Scaled(int v) {
  return ScreenDpiX > 0 ? ScaleDpi(v) : v;
}

// The icon case is not scaled, because the icon itself is drawn at a fixed size: it starts at 5,
// ends at 21, and 26 leaves five pixels before the text.
int TextLeft(const TagItemlist& item) {
  return item.HIcon ? kTextLeftAfterIcon : Scaled(kTextLeft);
}

// lfFaceName has room for 31 characters and a terminator. wcsncpy adds no terminator to a longer
// name, so the last element is set to zero here.
LOGFONTW FaceFont(int height, const CString& faceName) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  std::wcsncpy(lf.lfFaceName, static_cast<LPCTSTR>(faceName), 31);
  lf.lfFaceName[31] = 0;
  return lf;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyComboBox, CComboBox)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSELEAVE, &CMyComboBox::OnMouseLeave)
END_MESSAGE_MAP()

CMyComboBox::CMyComboBox() {
  m_penBorder.CreatePen(PS_SOLID, 1, look::kComboBorder);
  // A font exists from construction on, so a paint or a measurement before the first SetTextFont
  // has one to select.
  LOGFONTW lf = FaceFont(15, look::kSerifFace);
  BOOL made = m_font.CreateFontIndirect(&lf);
  assert(made && "the face font is always available");
  (void)made;
}

CMyComboBox::~CMyComboBox() {
  FreeArrowImages();
}

void CMyComboBox::FreeArrowImages() {
  delete m_pArrowPressed;
  delete m_pArrowNormal;
  m_pArrowPressed = m_pArrowNormal = nullptr;
}

void CMyComboBox::AddItem(CString text, UINT iconId, COLORREF textColour) {
  auto item = std::make_unique<TagItemlist>();
  if (iconId != 0) item->HIcon = LoadIconResource(static_cast<int>(iconId));
  item->StrText = text;
  item->CrText = textColour;
  // NIndex keeps the list's answer, while drawing goes by the place in m_Items. The two agree as
  // long as the list is unsorted and no entry is removed from one side alone.
  item->NIndex = AddString(text);
  m_Items.push_back(std::move(item));
}

void CMyComboBox::SetTextFont(int height, CString faceName, int, int) {
  LOGFONTW lf = FaceFont(height, faceName);
  // The old font has to go before the object takes a new one. This is possible because the drawing
  // and measuring code puts the previous font back into its DC each time. Nothing is invalidated
  // here, so a visible face keeps its old text until the next paint.
  m_font.DeleteObject();
  BOOL made = m_font.CreateFontIndirect(&lf);
  assert(made && "the face font is always available");
  (void)made;
}

// Lowers the height pixel by pixel until the texts fit or the floor is reached; the last font
// tried stays in m_font. The floor is the smaller of the requested height and 11: a request for 15
// may go through 14, 13 and 12 to 11 and keeps 11 even if a text is still too wide, while a
// request for 9 is tried once and kept.
void CMyComboBox::FitTextFont(int height, CString faceName) {
  const int smallest = std::min(height, kSmallestReadableHeight);
  for (int h = height;; --h) {
    SetTextFont(h, faceName, 0, 0);
    if (h <= smallest || TextFits()) return;
  }
}

// Measures with the font now in m_font, against the same room PaintFace gives a text. At 96 DPI
// and a client width of 120, an item without an icon has 120 - 22 - 3 - 5 = 90 pixels and one with
// an icon 120 - 22 - 3 - 26 = 69. With no items the answer is true.
bool CMyComboBox::TextFits() {
  RECT client;
  GetClientRect(&client);
  CClientDC dc(this);
  CFont* oldFont = dc.SelectObject(&m_font);
  bool fits = true;
  for (const auto& item : m_Items) {
    fits = fits && dc.GetTextExtent(item->StrText, item->StrText.GetLength()).cx <=
                       client.right - kDropButtonWidth - Scaled(kGapBeforeButton) - TextLeft(*item);
  }
  dc.SelectObject(oldFont);
  return fits;
}

// Asks the font itself, so after FitTextFont it gives the height settled on, not the one
// requested.
int CMyComboBox::TextFontHeight() const {
  LOGFONTW lf{};
  m_font.GetLogFont(&lf);
  return lf.lfHeight;
}

// GDI+ reads the picture from a stream over a movable memory block, so the resource bytes are
// copied into one first. Null means the resource, the memory or the stream could not be had. An
// image that is returned may still carry a failed status, which the caller has to test, and it
// belongs to the caller.
Gdiplus::Image* CMyComboBox::LoadPngResource(HMODULE module, UINT id, LPCWSTR type) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(static_cast<int>(id)), type);
  if (!found) return nullptr;
  DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) {
    FreeResource(loaded);
    return nullptr;
  }
  const auto* source = static_cast<const std::uint8_t*>(LockResource(loaded));
  auto* target = static_cast<std::uint8_t*>(GlobalLock(block));
  std::copy(source, source + size, target);
  GlobalUnlock(block);
  FreeResource(loaded);
  // The stream frees the block at its final release, which the image holds until it goes.
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
    // With no stream made, nothing has taken over the block, so it is freed here.
    GlobalFree(block);
    return nullptr;
  }
  Gdiplus::Image* image = Gdiplus::Image::FromStream(stream);
  stream->Release();
  return image;
}

// The two pictures count only as a pair: if either is missing or cannot be decoded, both are
// dropped and PaintFace falls back to the system's scroll arrow for both states. The former pair
// is already gone by then.
void CMyComboBox::SetArrowImages(UINT pressedId, UINT normalId) {
  FreeArrowImages();
  Gdiplus::Image* pressed = LoadPngResource(nullptr, pressedId, L"PNG");
  Gdiplus::Image* normal = LoadPngResource(nullptr, normalId, L"PNG");
  bool usable =
      pressed && normal && pressed->GetLastStatus() == Gdiplus::Ok && normal->GetLastStatus() == Gdiplus::Ok;
  if (!usable) {
    delete pressed;
    delete normal;
    return;
  }
  m_pArrowPressed = pressed;
  m_pArrowNormal = normal;
}

void CMyComboBox::InvalidateFace() {
  RECT face;
  GetWindowRect(&face);
  ScreenToClient(&face);
  // The outer two pixels are left out, so hover and press changes do not repaint the border line.
  InflateRect(&face, -2, -2);
  InvalidateRect(&face, FALSE);
}

// The caller paints the ground and sets the transparent mode beforehand; the second colour is not
// used. DT_VCENTER takes effect only together with DT_SINGLELINE.
void CMyComboBox::DrawItemText(CDC* dc, const CString& text, COLORREF colour, COLORREF, RECT* rect) {
  dc->SetTextColor(colour);
  dc->DrawText(text, text.GetLength(), rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// Ground, text and button are composed in a memory bitmap and reach the window in one BitBlt, so
// no half-drawn face is seen.
void CMyComboBox::PaintFace(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  memory.SetMapMode(dc->GetMapMode());
  CBitmap buffer;
  buffer.CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
  CBitmap* oldBitmap = memory.SelectObject(&buffer);

  CBrush ground(m_crBack);
  CPen* oldPen = memory.SelectObject(&m_penBorder);
  CBrush* oldBrush = memory.SelectObject(&ground);
  memory.Rectangle(&client);
  memory.SelectObject(oldBrush);
  memory.SelectObject(oldPen);

  // No selection (an input source the list has no item for): the face stays empty.
  int selected = GetCurSel();
  // The upper bound guards against a list that holds more entries than m_Items.
  if (selected >= 0 && selected < static_cast<int>(m_Items.size())) {
    const TagItemlist& item = *m_Items[static_cast<size_t>(selected)];
    memory.SetBkMode(TRANSPARENT);
    // The text ends a little before the drop button, so that a text too long ends in an
    // ellipsis, not under the button's picture.
    RECT text = client;
    text.left = TextLeft(item);
    text.right = client.right - kDropButtonWidth - Scaled(kGapBeforeButton);
    if (item.HIcon)
      DrawIconEx(memory, kTextLeft, client.top + 4, item.HIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    CFont* oldFont = memory.SelectObject(&m_font);
    DrawItemText(&memory, item.StrText, item.CrText, m_crBack, &text);
    memory.SelectObject(oldFont);
  }

  RECT button = client;
  button.left = button.right - kDropButtonWidth;
  Gdiplus::Image* arrow = m_bPressed ? m_pArrowPressed : m_pArrowNormal;
  if (arrow) {
    Gdiplus::Graphics graphics(memory);
    // One row stays free above and below the picture: in a client area 24 high it covers rows 1 to
    // 22, and the top and bottom border lines remain.
    graphics.DrawImage(arrow, static_cast<INT>(button.left), static_cast<INT>(button.top + 1),
                       static_cast<INT>(button.right - button.left),
                       static_cast<INT>(button.bottom - button.top - 2));
  } else {
    memory.DrawFrameControl(&button, DFC_SCROLL,
                            DFCS_SCROLLDOWN | DFCS_FLAT | DFCS_MONO | (m_bPressed ? DFCS_PUSHED : 0u));
  }

  dc->BitBlt(client.left, client.top, client.right - client.left, client.bottom - client.top, &memory, 0, 0,
             SRCCOPY);
  // The buffer is declared after the DC and therefore destroyed before it. It must be deselected
  // first, as GDI does not delete a bitmap that is still selected.
  memory.SelectObject(oldBitmap);
}

void CMyComboBox::DrawListItem(UINT state, const RECT& rect, CDC* dc, UINT itemId) {
  // For an empty selection the system sends item -1, which as an unsigned number is far above the
  // size and ends here.
  if (!dc || itemId >= m_Items.size()) return;
  const TagItemlist& item = *m_Items[itemId];
  dc->SetBkMode(TRANSPARENT);
  // The closed face shows the current selection, so a row drawn as selected has the face repainted
  // too.
  if (state & ODS_SELECTED) InvalidateFace();
  // The highlight follows the tracked row, not the selection state; a selected row without the
  // cursor gets the plain ground.
  if (static_cast<int>(itemId) == m_nHotItem) {
    CPen outline(PS_SOLID, 1, look::kComboHotOutline);
    CBrush fill(m_crHotBack);
    CPen* oldPen = dc->SelectObject(&outline);
    CBrush* oldBrush = dc->SelectObject(&fill);
    dc->RoundRect(&rect, POINT{5, 5});
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  } else {
    dc->FillSolidRect(&rect, m_crBack);
  }
  RECT text = rect;
  text.left = TextLeft(item);
  if (item.HIcon)
    DrawIconEx(*dc, kTextLeft, rect.top + 4, item.HIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
  CFont* oldFont = dc->SelectObject(&m_font);
  DrawItemText(dc, item.StrText, item.CrText, m_crBack, &text);
  dc->SelectObject(oldFont);
}

void CMyComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || dis->CtlType != ODT_COMBOBOX) return;
  DrawListItem(dis->itemState, dis->rcItem, CDC::FromHandle(dis->hDC), dis->itemID);
}

void CMyComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  mis->itemWidth = 400;
  mis->itemHeight = static_cast<UINT>(Scaled(kListItemHeight));
}

// Finds the row under the cursor and invalidates the old and new hot rows, but only when they
// differ: their repaint makes the list ask for its colours again and leads back here, so without
// that test it would go on repainting. A cursor outside the rows leaves the last hot row as it is.
void CMyComboBox::TrackHotItem(HWND list) {
  CListBox* box = static_cast<CListBox*>(CWnd::FromHandle(list));
  int count = box ? box->GetCount() : 0;
  if (count <= 0) return;
  POINT cursor;
  GetCursorPos(&cursor);
  ::ScreenToClient(list, &cursor);
  for (int i = 0; i < count; ++i) {
    RECT rect;
    if (box->GetItemRect(i, &rect) == LB_ERR || !PtInRect(&rect, cursor)) continue;
    m_nPrevHotItem = m_nHotItem;
    m_nHotItem = i;
    if (m_nHotItem != m_nPrevHotItem) {
      RECT previous;
      if (m_nPrevHotItem != NO_HOT_ITEM && box->GetItemRect(m_nPrevHotItem, &previous) != LB_ERR)
        ::InvalidateRect(list, &previous, TRUE);
      ::InvalidateRect(list, &rect, TRUE);
    }
    return;
  }
}

LRESULT CMyComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The drop list is a window of its own, and this request, sent to the combo box before the list
  // draws, carries its handle in lParam.
  if (message == WM_CTLCOLORLISTBOX && lParam) TrackHotItem(reinterpret_cast<HWND>(lParam));
  return CComboBox::WindowProc(message, wParam, lParam);
}

void CMyComboBox::OnPaint() {
  CPaintDC dc(this);
  PaintFace(&dc);
}

void CMyComboBox::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bHover) {
    m_bHover = TRUE;
    InvalidateFace();
    // A leave report is given once per request. OnMouseLeave clears m_bHover, so the next entry
    // asks again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
  CComboBox::OnMouseMove(flags, point);
}

LRESULT CMyComboBox::OnMouseLeave(WPARAM, LPARAM) {
  m_bHover = FALSE;
  InvalidateFace();
  return 1;
}

BOOL CMyComboBox::OnEraseBkgnd(CDC*) {
  // PaintFace covers the whole client area, so erasing it first would only add flicker.
  return TRUE;
}

void CMyComboBox::OnLButtonDown(UINT flags, CPoint point) {
  // Set before the default handling, so that a paint during it already shows the pressed arrow.
  m_bPressed = TRUE;
  InvalidateFace();
  CComboBox::OnLButtonDown(flags, point);
}

void CMyComboBox::OnLButtonUp(UINT flags, CPoint point) {
  m_bPressed = FALSE;
  InvalidateFace();
  CComboBox::OnLButtonUp(flags, point);
}
