// A skinned dialog in a real window under Xvfb: xdotool presses on its body and drags, and the
// X window itself moves by the drag; a press on one of its buttons moves nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "controls/skin_dialog.h"
#include "look/palette.h"
#include "platform/dialog_template.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/ui_controls.h"
#include "platform/x11_display.h"
#include "ui/dpi.h"

// Xlib last: its macros would clash with the layer's names.
#include "../platform/display/xdotool_places.h"
#include "../platform/display/xvfb_display.h"

namespace {

constexpr UINT kTemplate = 9302;
constexpr int kButton = 1271;
constexpr UINT_PTR kPollTimer = 5;

void RegisterTemplate() {
  platform::DialogTemplate t;
  t.Id = kTemplate;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.X = 20;
  t.Y = 20;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {{kButton, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 38, 54, 93, 14}};
  platform::RegisterDialogTemplate(t);
}

// The top-level X window of the given size, and where it stands on the root window.
bool FindXWindow(const std::string& display, int width, int height, int* x, int* y) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  bool found = false;
  if (XQueryTree(d, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      if (a.width != width || a.height != height) continue;
      *x = a.x;
      *y = a.y;
      found = true;
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return found;
}

std::string Drag(POINT from, int dx, int dy) {
  std::string s = "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                  " sleep 0.2 mousedown 1 sleep 0.1";
  for (int step = 1; step <= 8; ++step)
    s += " mousemove " + std::to_string(from.x + dx * step / 8) + " " +
         std::to_string(from.y + dy * step / 8) + " sleep 0.05";
  return s + " sleep 0.2 mouseup 1 sleep 0.3";
}

// A drag that starts at a client point of the dialog.
struct ClientDrag {
  POINT From;
  int Dx, Dy;
};

// Runs one xdotool drag after another while the dialog's loop runs, and reads where
// the X window stands after each.
class DraggedDialog : public CSkinDialog {
 public:
  DraggedDialog(std::string display, std::vector<ClientDrag> drags)
      : CSkinDialog(kTemplate, nullptr), Display(std::move(display)), Drags(std::move(drags)) {}
  ~DraggedDialog() override {
    if (Tool.joinable()) Tool.join();
  }
  std::vector<POINT> Places;  // the X window's place before the first drag and after each
  std::vector<int> Statuses;

 protected:
  BOOL OnInitDialog() override {
    CSkinDialog::OnInitDialog();
    LoadBackground();
    SetTimer(kPollTimer, 50, nullptr);
    return TRUE;
  }
  bool ButtonFace(int id, bool pressed, look::Face& face) override {
    if (id != kButton) return false;
    face = TextFace(pressed, 0, look::kCaptionGrey, 12);
    return true;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kPollTimer || Running) return;
    if (Tool.joinable()) Tool.join();
    RECT client;
    GetClientRect(&client);
    POINT place{-1, -1};
    FindXWindow(Display, client.right, client.bottom, &place.x, &place.y);
    Places.push_back(place);
    if (Next == Drags.size()) {
      EndDialog(IDOK);
      return;
    }
    const ClientDrag& drag = Drags[Next++];
    POINT from = drag.From;
    ClientToScreen(&from);
    Running = true;
    Tool = std::thread([this, command = Drag(from, drag.Dx, drag.Dy)] {
      Statuses.push_back(std::system(("DISPLAY=" + Display + " xdotool " + command).c_str()));
      Running = false;
    });
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string Display;
  std::vector<ClientDrag> Drags;
  std::size_t Next = 0;
  std::atomic<bool> Running{false};
  std::thread Tool;
};

BEGIN_MESSAGE_MAP(DraggedDialog, CSkinDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(SkinDialogXvfb, APressOnTheBodyMovesTheXWindowAndAPressOnAButtonDoesNot) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({}, server));
  platform::RegisterStandardControls();
  RegisterTemplate();
  ScreenDpiX = 96;

  // The body at 300, 200; the button covers 57, 88 .. 197, 111 of the client.
  DraggedDialog dlg(server->Name(), {ClientDrag{{300, 200}, 60, 40}, ClientDrag{{100, 98}, 50, 50}});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(dlg.Places.size(), 3u);
  EXPECT_EQ(dlg.Statuses, (std::vector<int>{0, 0}));
  EXPECT_NE(dlg.Places[0].x, -1) << "the dialog's X window was found";
  EXPECT_EQ(dlg.Places[1].x - dlg.Places[0].x, 60);
  EXPECT_EQ(dlg.Places[1].y - dlg.Places[0].y, 40);
  EXPECT_EQ(dlg.Places[2].x, dlg.Places[1].x) << "a press on the button drags nothing";
  EXPECT_EQ(dlg.Places[2].y, dlg.Places[1].y);
  platform::SetDisplay(nullptr);
}

}  // namespace
