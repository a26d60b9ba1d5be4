// The class procedure of "ComboLBox": the list of a combo box while it is dropped down
// (a popup the combo box fills and drives), or a plain child list box with its own items.
#pragma once

#include <string>
#include <vector>

#include "control_base.h"

namespace platform::ui {

// Messages a drop list sends to its combo box.
constexpr UINT kListPicked = 0x7F00;     // wParam: the item clicked
constexpr UINT kListCancelled = 0x7F01;  // a press outside the list

struct ListItem {
  std::wstring Text;
  ULONG_PTR Data = 0;
};

class ListProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // Makes this list the drop list of `combo`.
  void AttachToCombo(HWND combo, bool ownerDraw, int itemHeight, std::vector<ListItem> items, int selection);
  int Selection() const { return Sel; }
  int Count() const { return static_cast<int>(Items.size()); }
  const std::wstring& Text(int index) const { return Items[static_cast<std::size_t>(index)].Text; }

 private:
  int ItemHeight(HWND hwnd) const;
  int VisibleCount(HWND hwnd) const;
  int ItemAt(HWND hwnd, POINT point) const;
  RECT ItemRect(HWND hwnd, int index) const;
  void Select(HWND hwnd, int index, bool notify);
  void EnsureVisible(HWND hwnd, int index);
  void Paint(HWND hwnd) override;

  std::vector<ListItem> Items;
  int Sel = -1;
  int Top = 0;
  int FixedItemHeight = 0;  // 0: from the font
  HWND Combo = nullptr;
  bool OwnerDraw = false;
  int WheelRest = 0;
};

}  // namespace platform::ui
