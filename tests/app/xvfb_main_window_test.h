// Main-window tests on one private Xvfb server of the given DPI for the whole suite (by default
// DPI class 0), with room for the whole window; the server is the program's display while the suite runs, as
// one display is for the program itself. A test skips where Xvfb or xdotool is missing: a fixture's own SetUp
// calls this one first and returns when IsSkipped().
#pragma once

#include "main_window_fixture.h"
#include "platform/display.h"
#include "platform/x11_display.h"

#include <cstdlib>
#include <memory>

#include "xvfb_display.h"

namespace main_window_test {

template <int Dpi, int Width = 1920, int Height = 1200>
class XvfbMainWindowAt : public MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    if (!UseXvfbDisplay({Width, Height, Dpi}, Server)) Server = nullptr;
  }
  static void TearDownTestSuite() {
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    Server = nullptr;
  }

  void SetUp() override {
    if (!Server) GTEST_SKIP() << "Xvfb is not available";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not available";
    MainWindowTest::SetUp();
  }

  static inline XvfbServer* Server = nullptr;
};

using XvfbMainWindowTest = XvfbMainWindowAt<96>;

}  // namespace main_window_test
