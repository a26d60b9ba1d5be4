// CMyComboBox: the dark drop-down list. It paints its own face (the selected item's icon
// and text on a dark ground, and a drop button picture) and, when the box is owner-drawn
// (CBS_OWNERDRAWFIXED), the items of its drop list, the item under the cursor
// highlighted. Each item has an optional 16 x 16 icon, its text and its text colour.
//
// A choice reaches the parent only as the box's CBN_SELCHANGE; SetCurSel notifies
// nobody. With no selection the face shows its ground, border and drop button only.
// The parent reflects WM_DRAWITEM and WM_MEASUREITEM to DrawItem and MeasureItem (every
// item 30 px high at 96 DPI, grown with the screen's DPI as the texts' margins are); the
// platform asks for the heights again when the list first drops after the box was subclassed.
#pragma once

#include <memory>
#include <vector>

#include "look/palette.h"
#include "platform/combobox.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/icon.h"

struct TagItemlist {
  HICON HIcon = nullptr;
  CString StrText;
  COLORREF CrText = 0;
  int NIndex = 0;
};

constexpr int NO_HOT_ITEM = 666666666;

class CMyComboBox : public CComboBox {
 public:
  CMyComboBox();
  ~CMyComboBox() override;

  // Appends an item: icon resource id 0 for none.
  void AddItem(CString text, UINT iconId, COLORREF textColour);
  // The font of the face and the items: the height and face name (at most 31
  // characters), everything else 0. The last two values are kept for callers and unused.
  void SetTextFont(int height, CString faceName, int reserved1, int reserved2);
  // SetTextFont at the largest height up to `height` (and down to 11, the smallest that reads
  // with ease) at which TextFits: a narrow box keeps its longest item whole in a smaller font.
  void FitTextFont(int height, CString faceName);
  // The text of every item, in the face's font, fits the face between its left margin (or its
  // icon) and a small gap before the drop button.
  bool TextFits();
  // The character cell height of the face's font, as SetTextFont took it.
  int TextFontHeight() const;
  // The drop button pictures ("PNG" resources); when either fails to load, neither is
  // kept and the system's scroll arrow is drawn.
  void SetArrowImages(UINT pressedId, UINT normalId);
  static Gdiplus::Image* LoadPngResource(HMODULE module, UINT id, LPCWSTR type);
  // Repaints the face inside its 2-pixel border, without erasing.
  void InvalidateFace();
  void PaintFace(CDC* dc);
  void DrawListItem(UINT state, const RECT& rect, CDC* dc, UINT itemId);
  void DrawItemText(CDC* dc, const CString& text, COLORREF colour, COLORREF unused, RECT* rect);

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int GetHotItem() const { return m_nHotItem; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsPressed() const { return m_bPressed; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the hot item to the item of `list` under the cursor.
  void TrackHotItem(HWND list);
  void FreeArrowImages();

  BOOL m_bHover = FALSE;
  CPen m_penBorder;
  BOOL m_bPressed = FALSE;
  CFont m_font;
  int m_nHotItem = NO_HOT_ITEM;
  int m_nPrevHotItem = NO_HOT_ITEM;
  COLORREF m_crHotBack = look::kEditGround;
  COLORREF m_crBack = look::kComboGround;
  std::vector<std::unique_ptr<TagItemlist>> m_Items;
  Gdiplus::Image* m_pArrowPressed = nullptr;
  Gdiplus::Image* m_pArrowNormal = nullptr;
};
