// The system menu: its default items in the thread's language, the items a program appends,
// and the way to it on a captionless window whose body answers HTCAPTION: a right click
// opens it at the pointer, the keys pick an item, which arrives as WM_SYSCOMMAND, and a
// press outside closes it without a command.
#include "platform/menu.h"

#include "platform/thread_language.h"
#include "platform/wnd.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

constexpr UINT kAboutCommand = 16;

// A popup without caption whose body drags like a caption, as a skinned main window.
class BodyCaptionWnd : public CWnd {
 public:
  std::vector<UINT> Commands;

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point) {
    LRESULT hit = CWnd::OnNcHitTest(point);
    return hit == HTCLIENT ? HTCAPTION : hit;
  }
  afx_msg void OnSysCommand(UINT id, LPARAM lParam) {
    Commands.push_back(id);
    if (id != kAboutCommand) CWnd::OnSysCommand(id, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BodyCaptionWnd, CWnd)
ON_WM_NCHITTEST()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

std::vector<std::wstring> Items(HMENU menu) {
  std::vector<std::wstring> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    items.push_back(GetMenuItemID(menu, i) == 0xFFFFFFFF ? L"-" : text);
  }
  return items;
}

class SystemMenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(Window.CreateEx(0, L"UiTestHost", L"", WS_POPUP | WS_VISIBLE | WS_SYSMENU,
                                CRect(200, 150, 500, 350), nullptr, 0));
    CMenu* menu = Window.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAboutCommand, L"About");
    Pump();
  }
  void TearDown() override {
    Window.DestroyWindow();
    UiTest::TearDown();
  }
  BodyCaptionWnd Window;
};

TEST_F(SystemMenuTest, ItHoldsMoveAndCloseInTheThreadsLanguageThenTheAppendedItems) {
  EXPECT_EQ(Items(::GetSystemMenu(Window.m_hWnd, FALSE)),
            (std::vector<std::wstring>{L"&Move", L"-", L"&Close\tAlt+F4", L"-", L"About"}));
  EXPECT_EQ(GetMenuItemID(::GetSystemMenu(Window.m_hWnd, FALSE), 4), kAboutCommand);
  EXPECT_EQ(::GetSystemMenu(Host, FALSE), nullptr) << "a window without WS_SYSMENU has none";
  EXPECT_EQ(::GetSystemMenu(Window.m_hWnd, TRUE), nullptr);
  EXPECT_EQ(GetMenuItemCount(::GetSystemMenu(Window.m_hWnd, FALSE)), 3) << "reverted to its own items";

  SetThreadUILanguage(2052);
  BodyCaptionWnd chinese;
  ASSERT_TRUE(
      chinese.CreateEx(0, L"UiTestHost", L"", WS_POPUP | WS_SYSMENU, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_EQ(Items(::GetSystemMenu(chinese.m_hWnd, FALSE)),
            (std::vector<std::wstring>{L"移动(&M)", L"-", L"关闭(&C)\tAlt+F4"}));
  chinese.DestroyWindow();
  SetThreadUILanguage(1033);
}

TEST_F(SystemMenuTest, ARightClickOnTheBodyOpensItAndThePickedItemArrivesAsWmSysCommand) {
  HWND opened = nullptr;
  std::wstring className;
  RECT at{};
  WhenBoxOpens([&](HWND menu) {
    opened = menu;
    className = platform::GetWindowClassName(menu);
    GetWindowRect(menu, &at);
    platform::test::PressKey(VK_UP);  // from none to the last item
    platform::test::PressKey(VK_RETURN);
  });
  platform::test::ClickWindow(Window.m_hWnd, POINT{60, 40}, platform::test::Button::kRight);
  Pump();
  ASSERT_NE(opened, nullptr) << "the menu opened";
  EXPECT_EQ(className, L"#32768");
  EXPECT_EQ(at.left, 260) << "at the pointer";
  EXPECT_EQ(at.top, 190);
  EXPECT_FALSE(IsWindow(opened)) << "and closed after the pick";
  EXPECT_EQ(Window.Commands, (std::vector<UINT>{kAboutCommand}));
}

TEST_F(SystemMenuTest, APressOutsideOrEscClosesItWithoutACommand) {
  int opened = 0;
  WhenBoxOpens([&](HWND) {
    if (++opened == 1)
      platform::test::Click(POINT{20, 20});
    else
      platform::test::PressKey(VK_ESCAPE);
  });
  platform::test::ClickWindow(Window.m_hWnd, POINT{60, 40}, platform::test::Button::kRight);
  Pump();
  platform::test::ClickWindow(Window.m_hWnd, POINT{80, 40}, platform::test::Button::kRight);
  Pump();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(Window.Commands.empty());
  EXPECT_TRUE(IsWindowEnabled(Window.m_hWnd));
}

}  // namespace
}  // namespace ui_test
