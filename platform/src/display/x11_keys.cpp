// X key symbols to virtual-key codes and characters.
#include "x11_keys.h"

#include <X11/keysym.h>

#include <map>

namespace platform {

// Two separate lookups on an X key symbol: one yields the virtual-key code, the other the
// character typed. Both answer 0 when they have none, and the only thing kept between calls is a
// constant table. Case is dropped in the first and kept in the second: XK_a and XK_A both give 'A'
// here, while CharacterOf returns L'a' and L'A'.
UINT VirtualKeyOf(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<UINT>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<UINT>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<UINT>('0' + (k - XK_0));
  if (k >= XK_KP_0 && k <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(k - XK_KP_0);
  if (k >= XK_F1 && k <= XK_F12) return VK_F1 + static_cast<UINT>(k - XK_F1);
  // Built on the first call and only read afterwards. Several symbols may share a code: left and
  // right Shift both become VK_SHIFT, and XK_plus and XK_equal both become VK_OEM_PLUS.
  static const std::map<KeySym, UINT> keys = {
      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE},
      {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB},
      {XK_BackSpace, VK_BACK},
      {XK_space, VK_SPACE},
      {XK_Left, VK_LEFT},
      {XK_Right, VK_RIGHT},
      {XK_Up, VK_UP},
      {XK_Down, VK_DOWN},
      {XK_Prior, VK_PRIOR},
      {XK_Next, VK_NEXT},
      {XK_Home, VK_HOME},
      {XK_End, VK_END},
      {XK_Insert, VK_INSERT},
      {XK_Delete, VK_DELETE},
      {XK_KP_Left, VK_LEFT},
      {XK_KP_Right, VK_RIGHT},
      {XK_KP_Up, VK_UP},
      {XK_KP_Down, VK_DOWN},
      {XK_KP_Prior, VK_PRIOR},
      {XK_KP_Next, VK_NEXT},
      {XK_KP_Home, VK_HOME},
      {XK_KP_End, VK_END},
      {XK_KP_Delete, VK_DELETE},
      {XK_KP_Add, VK_ADD},
      {XK_KP_Subtract, VK_SUBTRACT},
      {XK_KP_Multiply, VK_MULTIPLY},
      {XK_KP_Divide, VK_DIVIDE},
      {XK_KP_Decimal, VK_DECIMAL},
      {XK_Shift_L, VK_SHIFT},
      {XK_Shift_R, VK_SHIFT},
      {XK_Control_L, VK_CONTROL},
      {XK_Control_R, VK_CONTROL},
      {XK_Alt_L, VK_MENU},
      {XK_Alt_R, VK_MENU},
      {XK_Menu, VK_APPS},
      {XK_Caps_Lock, VK_CAPITAL},
      {XK_minus, VK_OEM_MINUS},
      {XK_plus, VK_OEM_PLUS},
      {XK_equal, VK_OEM_PLUS},
      {XK_comma, VK_OEM_COMMA},
      {XK_period, VK_OEM_PERIOD},
      {XK_semicolon, VK_OEM_1},
      {XK_slash, VK_OEM_2},
      {XK_grave, VK_OEM_3},
  };
  auto it = keys.find(k);
  return it == keys.end() ? 0 : it->second;
}

// Keys with symbols outside the code point ranges, such as Return and the keypad, are matched one
// by one first; the rest is decided by number.
wchar_t CharacterOf(KeySym k) {
  if (k == XK_Return || k == XK_KP_Enter) return L'\r';
  if (k == XK_Tab || k == XK_ISO_Left_Tab) return L'\t';
  if (k == XK_BackSpace) return L'\b';
  if (k == XK_Escape) return 0x1B;
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<wchar_t>(L'0' + (k - XK_KP_0));
  if (k == XK_KP_Decimal) return L'.';
  if (k == XK_KP_Add) return L'+';
  if (k == XK_KP_Subtract) return L'-';
  // Latin-1 key symbols are their own code points; newer ones carry the code point.
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return static_cast<wchar_t>(k);
  // The top byte 0x01 marks a Unicode symbol and the lower 24 bits are its code point: 0x010020AC
  // gives 0x20AC, the euro sign.
  if ((k & 0xFF000000) == 0x01000000) return static_cast<wchar_t>(k & 0x00FFFFFF);
  return 0;
}

}  // namespace platform
