// The class procedure of "ComboBox": a drop-down list.
#pragma once

#include <vector>

#include "control_base.h"
#include "list_proc.h"

namespace platform::ui {

class ComboProc : public ControlProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  int Selection() const { return Cur; }
  HWND DropList() const { return List; }

 private:
  bool OwnerDraw(HWND hwnd) const;
  bool HasStrings(HWND hwnd) const;
  int FieldHeight(HWND hwnd) const;
  int ListItemHeight(HWND hwnd) const;
  // Asks the parent for the field and item heights (WM_MEASUREITEM); a height set with
  // CB_SETITEMHEIGHT stays as set.
  void Measure(HWND hwnd);
  // Measures again when another object has been attached to the box since it last did.
  void MeasureForSubclass(HWND hwnd);
  void FitHeight(HWND hwnd);
  int Insert(HWND hwnd, int index, LPARAM lParam);
  int Find(int startAfter, const wchar_t* text, bool exact) const;
  // The selection without notification; the window text follows it.
  void SetSelection(HWND hwnd, int index);
  // A change by the user: CBN_SELCHANGE when it changed.
  void UserSelect(HWND hwnd, int index);
  void Drop(HWND hwnd);
  // A mouse message of the box's own capture passed to the list, in the list's coordinates.
  void ForwardToList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void CloseList(HWND hwnd);
  int ListSelection() const;
  void OnKeyDown(HWND hwnd, UINT vk);
  void Paint(HWND hwnd) override;

  std::vector<ListItem> Items;
  int Cur = -1;
  int FixedFieldHeight = 0;           // 0: from the font
  int FixedItemHeight = 0;            // 0: from the font
  bool HeightSet = false;             // the field's height was set with CB_SETITEMHEIGHT
  bool ItemHeightSet = false;         // the items' height was
  const void* MeasuredFor = nullptr;  // the object attached when the box last measured
  HWND List = nullptr;
  bool PressTracking = false;  // the press that dropped the list is still down
  bool Focused = false;
  int WheelRest = 0;
};

}  // namespace platform::ui
