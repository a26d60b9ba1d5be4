// A window's icons: the application loads its icon resource, WM_SETICON keeps the big and
// the small icon apart, a window minimised without a big icon asks WM_QUERYDRAGICON once,
// and the system metrics give the icon sizes of the DPI.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/resource_images.h"
#include "platform/winapp.h"
#include "platform/window_class.h"
#include "platform/winuser.h"

namespace {

// Follows one icon from a resource source through the application into a window, and then checks
// which of the window's icon slots answers with it. The handle here and the count below are shared
// with DragIconProc, so the test must set the handle before it minimises the window. A second test
// steps through DPI settings and compares the system metrics with them.
HICON DragIcon = nullptr;
int DragAsks = 0;

class DragIconProc : public platform::ClassProc {
 public:
  // Counts the question and answers it with the shared handle; other messages take the default
  // path, which is where WM_SETICON and WM_GETICON are handled.
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUERYDRAGICON) {
      ++DragAsks;
      return reinterpret_cast<LRESULT>(DragIcon);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

const platform::ImageData* TestIcon(int id) {
  // The image is built once and lives on as a static, so the pointer returned stays valid after
  // the call. Ids other than 128 get null, which the test sees as a failed load.
  static const platform::ImageData icon = [] {
    platform::ImageData image;
    image.Width = image.Height = 32;
    image.Pixels.assign(32 * 32, 0xFF3C5A8Cu);
    return image;
  }();
  return id == 128 ? &icon : nullptr;
}

TEST(WindowIcons, TheApplicationLoadsItsIconAndTheWindowKeepsItsBigAndSmallIcons) {
  platform::SetResourceImageSource(platform::ResourceImageSource{nullptr, nullptr, TestIcon});
  CWinApp app;
  EXPECT_NE(AfxGetInstanceHandle(), nullptr);
  EXPECT_EQ(app.m_hInstance, AfxGetInstanceHandle());
  HICON icon = app.LoadIcon(128);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(app.LoadIcon(128), icon) << "shared";
  EXPECT_EQ(app.LoadIcon(129), nullptr);

  platform::WindowClassInfo info;
  info.Name = L"IconTestWindow";
  info.MakeProc = [](HWND) { return std::make_unique<DragIconProc>(); };
  platform::RegisterWindowClass(std::move(info));
  HWND w = CreateWindowExW(0, L"IconTestWindow", L"", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(SendMessageW(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_SMALL, 0)), icon);
  // Setting the small icon must leave the big slot empty; the minimise step below depends on that.
  EXPECT_EQ(SendMessageW(w, WM_GETICON, ICON_BIG, 0), 0);
  // ICON_SMALL2 asks for the small icon in use, which here is the one just set.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_SMALL2, 0)), icon);

  DragIcon = icon;
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(DragAsks, 1) << "minimised without a big icon, it asks for its drag icon";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_BIG, 0)), icon) << "which becomes it";
  // The second round starts with the big slot filled by the first answer, so the count must stay
  // at 1.
  ShowWindow(w, SW_RESTORE);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_EQ(DragAsks, 1) << "a window with a big icon is not asked";
  DestroyWindow(w);
  platform::SetResourceImageSource(platform::ResourceImageSource{});
}

TEST(SystemMetrics, TheIconSizesFollowTheDpiAndTheScreenIsTheDisplays) {
  struct Case {
    int Dpi, Icon, SmallIcon;
  };
  // The sizes grow in proportion to 96 DPI: at 144 the big icon is 32 * 144 / 96 = 48 and the
  // small one 16 * 144 / 96 = 24.
  for (const Case& c : {Case{96, 32, 16}, Case{144, 48, 24}, Case{192, 64, 32}}) {
    platform::SetDpiSetting(c.Dpi);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), c.Icon) << c.Dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), c.Icon) << c.Dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), c.SmallIcon) << c.Dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), c.SmallIcon) << c.Dpi;
  }
  platform::SetDpiSetting(0);
  RECT screen = platform::GetDisplay().ScreenRect();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.right - screen.left);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.bottom - screen.top);
}

}  // namespace
