// The menu window that shows system and popup menus (platform/menu.h).
#pragma once

namespace platform::ui {
// Makes the layer's menus open in the menu window.
void InstallMenuWindow();
}  // namespace platform::ui
