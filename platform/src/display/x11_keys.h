// X key symbols to virtual-key codes and typed characters.
#pragma once

#include <X11/Xlib.h>

#include "platform/winuser.h"

namespace platform {
// The virtual-key code of keysym, 0 for keys the layer does not name.
UINT VirtualKeyOf(KeySym keysym);
// The character the key types with its modifiers (keysym after XLookupString), 0 for none.
wchar_t CharacterOf(KeySym keysym);
}  // namespace platform
