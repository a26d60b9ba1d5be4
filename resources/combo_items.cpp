/*
 * Yields an item's display text; a nonzero String takes precedence over Text.
 */
#include "resources/combo_items.h"

#include "resources/load_text.h"

CString ComboItemText(const ComboItem& item) {
  CString text = item.String != 0 ? LoadText(item.String) : CString(item.Text);
  return text.TrimLeft();
}
