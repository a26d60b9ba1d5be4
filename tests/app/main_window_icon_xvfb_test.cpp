// The main window under Xvfb takes the application's icon: icon 128 is its big and its small icon
// and the answer to WM_QUERYDRAGICON, and the X server holds it in the window's _NET_WM_ICON, as
// xprop, the desktop's own reader, shows it, beside the window's names, class, type and process.
#include "command_output.h"
#include "main_window_fixture.h"
#include "platform/cstring.h"
#include "platform/display.h"
#include "platform/icon.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/xvfb_display.h"

namespace main_window_test {
namespace {

// xprop's lines other than the icon's pixels.
std::string Names(const std::string& properties) {
  std::string lines;
  for (size_t at = 0; at < properties.size();) {
    const size_t end = std::min(properties.find('\n', at), properties.size());
    if (properties[at] != '\t' && properties[at] != ' ') lines += properties.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return lines;
}

using MainWindowIconXvfb = MainWindowTest;

TEST_F(MainWindowIconXvfb, TheWindowShowsIcon128ToTheDesktop) {
  if (!XvfbServer::Available() || std::system("command -v xdotool xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb, xdotool or xprop is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({1920, 1200, 96}, server));

  const HICON appIcon = LoadIconResource(static_cast<int>(kAppIconId));
  ASSERT_NE(appIcon, nullptr);
  ScriptedMainWindow dlg;
  dlg.UseLinkSettings(SettingsFor(kNoTcpDevice));
  dlg.ShowStartupDialog = false;
  HICON big = nullptr, small = nullptr, dragIcon = nullptr;
  std::string properties;
  dlg.Script = [&] {
    big = reinterpret_cast<HICON>(dlg.SendMessage(WM_GETICON, ICON_BIG, 0));
    small = reinterpret_cast<HICON>(dlg.SendMessage(WM_GETICON, ICON_SMALL, 0));
    dragIcon = reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON, 0, 0));
    RECT window;
    dlg.GetWindowRect(&window);
    // The X window under a point of the main window, as the pointer finds it.
    const std::string display = "DISPLAY=" + server->Name() + " ";
    const std::string location =
        CommandOutput(display + "xdotool mousemove " + std::to_string(window.left + 300) + " " +
                      std::to_string(window.top + 300) + " getmouselocation --shell");
    const size_t at = location.find("WINDOW=");
    if (at == std::string::npos) return true;
    properties =
        CommandOutput(display + "xprop -id " + location.substr(at + 7, location.find('\n', at) - at - 7) +
                      " _NET_WM_ICON WM_NAME _NET_WM_NAME WM_CLASS _NET_WM_WINDOW_TYPE _NET_WM_PID");
    return true;
  };
  dlg.DoModal();
  platform::SetDisplay(nullptr);
  EXPECT_FALSE(dlg.TimedOut);
  EXPECT_EQ(big, appIcon);
  EXPECT_EQ(small, appIcon);
  EXPECT_EQ(dragIcon, appIcon);
  EXPECT_NE(properties.find("Icon (32 x 32)"), std::string::npos) << properties.substr(0, 200);
  // The template has no caption: the window carries the program's name for the desktop.
  const std::string name = '"' + platform::ToUtf8(platform::DesktopName()) + '"';
  EXPECT_NE(properties.find("WM_NAME(STRING) = " + name), std::string::npos) << Names(properties);
  EXPECT_NE(properties.find("_NET_WM_NAME(UTF8_STRING) = " + name), std::string::npos) << Names(properties);
  EXPECT_NE(properties.find("WM_CLASS(STRING) = \""), std::string::npos) << Names(properties);
  EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos)
      << Names(properties);
  EXPECT_NE(properties.find("_NET_WM_PID(CARDINAL) = " + std::to_string(getpid())), std::string::npos)
      << Names(properties);
}

}  // namespace
}  // namespace main_window_test
