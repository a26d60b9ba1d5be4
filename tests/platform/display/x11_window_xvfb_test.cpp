// A real window of the layer under a private Xvfb server: it opens, shows exactly its
// backing image (what the headless display would snapshot), takes a click made through
// the X server, shows the repaint that the click caused, and reports the pointer's hover
// and leave.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/dc.h"
#include "platform/display.h"
#include "platform/icon.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/resource_images.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "platform/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "pump_until.h"
#include "xvfb_display.h"
#undef Expose

namespace {

// The window procedure writes these three while messages are pumped, and the click test polls them
// from its waits. A negative Clicked.x means no click has arrived yet, which both the painting and
// the wait rely on. The test waits for counts of exactly 1, so it needs Hovers and Leaves to start
// at 0.
POINT Clicked{-1, -1};
int Hovers = 0;
int Leaves = 0;

// Paints a dark ground with a text, and a green square where it was last clicked.
class ClickPainter : public platform::ClassProc {
 public:
  // A press does not draw: it stores the point and invalidates the window, and the following
  // WM_PAINT redraws everything, with the mark on top. The backing image therefore changes only
  // when the message loop gets to the paint.
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH ground = CreateSolidBrush(RGB(45, 45, 48));
        FillRect(dc, &r, ground);
        DeleteObject(ground);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(254, 254, 254));
        DrawTextW(dc, L"点击 Click", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Clicked.x >= 0) {
          // The right and bottom edges of a RECT are exclusive, so a click at (30, 40) fills x 27
          // to 32 and y 37 to 42. The clicked pixel itself is green, and that is the one the test
          // reads back.
          RECT mark{Clicked.x - 3, Clicked.y - 3, Clicked.x + 3, Clicked.y + 3};
          HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
          FillRect(dc, &mark, green);
          DeleteObject(green);
        }
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_MOUSEHOVER:
        ++Hovers;
        return 0;
      case WM_MOUSELEAVE:
        ++Leaves;
        return 0;
      case WM_LBUTTONDOWN:
        // LOWORD and HIWORD yield unsigned values; the cast to SHORT restores the sign, so 0xFFFF
        // becomes -1 rather than 65535.
        Clicked = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        // No background erase is needed, because WM_PAINT fills the whole client area first.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

// Pixels of the window on the X screen that differ from its backing image.
int ScreenMismatches(Display* probe, HWND hwnd) {
  std::vector<std::uint32_t> image;
  int w = 0, h = 0;
  // The -1 for a failed read differs from 0, so a wait for zero mismatches goes on polling instead
  // of taking the failure for a match.
  if (!platform::ReadWindowPixels(hwnd, &image, &w, &h)) return -1;
  RECT r;
  GetWindowRect(hwnd, &r);
  // The grab is made from the root window, so it holds what is really displayed at that rectangle,
  // including anything lying over the window. The rectangle must be wholly on the screen, or the
  // server answers with an error instead of an image.
  XImage* shot = XGetImage(probe, DefaultRootWindow(probe), r.left, r.top, w, h, AllPlanes, ZPixmap);
  if (!shot) return -1;
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Both sides are cut to their 24 colour bits, since the top byte is not part of the
      // displayed colour. The image is row by row, w pixels to a row, and each differing pixel
      // adds one.
      mismatches += (XGetPixel(shot, x, y) & 0xFFFFFF) != (image[static_cast<size_t>(y) * w + x] & 0xFFFFFF);
    }
  }
  XDestroyImage(shot);
  return mismatches;
}

// The test plays the user through `probe`, a second connection to the same server, so input and
// screen contents pass through X and not through the layer's own calls.
TEST(X11Window, OpensTakesAClickAndShowsItsBackingImage) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({}, server));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);

  platform::WindowClassInfo info;
  info.Name = L"X11TestClick";
  info.MakeProc = [](HWND) { return std::make_unique<ClickPainter>(); };
  platform::RegisterWindowClass(std::move(info));
  // The popup has no frame, so its client origin is the screen point (120, 80); the pointer
  // positions below are worked out from that.
  HWND w = CreateWindowExW(0, L"X11TestClick", L"click", WS_POPUP | WS_VISIBLE, 120, 80, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // Mapping and the first paint happen while messages are pumped, so the screen is compared
  // repeatedly rather than once.
  ASSERT_TRUE(PumpUntil([&] { return ScreenMismatches(probe, w) == 0; }))
      << "the screen shows the window's image; mismatching pixels: " << ScreenMismatches(probe, w);

  // Fake motion takes screen coordinates: (150, 120) less the window's corner (120, 80) is the
  // client point (30, 40) expected below.
  XTestFakeMotionEvent(probe, 0, 120 + 30, 80 + 40, CurrentTime);
  XTestFakeButtonEvent(probe, 1, True, CurrentTime);
  XTestFakeButtonEvent(probe, 1, False, CurrentTime);
  // Without this the fake events could stay in the probe's output buffer while the loop waits for
  // them.
  XSync(probe, False);
  ASSERT_TRUE(PumpUntil([] { return Clicked.x >= 0; }));
  EXPECT_EQ(Clicked.x, 30);
  EXPECT_EQ(Clicked.y, 40);
  ASSERT_TRUE(PumpUntil([&] { return ScreenMismatches(probe, w) == 0; }));
  std::vector<std::uint32_t> image;
  int iw = 0, ih = 0;
  platform::ReadWindowPixels(w, &image, &iw, &ih);
  // With a width of 200 the index is 40 * 200 + 30 = 8030, the pixel that was clicked.
  EXPECT_EQ(image[static_cast<size_t>(40) * iw + 30] & 0xFFFFFF, 0x00FF00u)
      << "the click's repaint is on screen";

  // The server's pointer: resting over the window reports a hover, moving off it a leave.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, w, 20};
  // The pointer still rests at the clicked point, so the hover needs no further motion; the 20 in
  // the request is the hover time in milliseconds.
  ASSERT_TRUE(TrackMouseEvent(&track));
  ASSERT_TRUE(PumpUntil([] { return Hovers == 1; }));
  EXPECT_EQ(Leaves, 0);
  // (10, 10) lies outside the window, which covers x 120 to 319 and y 80 to 179.
  XTestFakeMotionEvent(probe, 0, 10, 10, CurrentTime);
  XSync(probe, False);
  ASSERT_TRUE(PumpUntil([] { return Leaves == 1; })) << "leaving the window is reported";
  EXPECT_EQ(Hovers, 1);

  DestroyWindow(w);
  XCloseDisplay(probe);
  platform::SetDisplay(nullptr);
}

// The X window of the probe's screen whose _NET_WM_ICON property is set, read as
// width, height, pixels...; empty when no window has one.
std::vector<unsigned long> NetWmIcon(Display* probe) {
  Atom icon = XInternAtom(probe, "_NET_WM_ICON", False);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  std::vector<unsigned long> found;
  // Just the root's direct children are listed, so a window inside a window manager's frame would
  // not be found here.
  if (!XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count && found.empty(); ++i) {
    Atom type;
    int format;
    unsigned long items, rest;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit items, so up to 65536 are read; the test icon needs 130. A
    // window without the property still gives Success, but with format 0, which the check below
    // turns away.
    if (XGetWindowProperty(probe, children[i], icon, 0, 1 << 16, False, XA_CARDINAL, &type, &format, &items,
                           &rest, &data) == Success &&
        data && format == 32) {
      // Xlib hands out format 32 items as an array of long, even where long has 64 bits, so
      // reading them as 32-bit integers would go wrong there.
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      found.assign(values, values + items);
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// Knows the single id 128 and gives null for others. The image is static, so the pointer stays
// valid after the call. Its width and height differ, so swapping them would show up in the test.
const platform::ImageData* TestIcon(int id) {
  static const platform::ImageData icon = [] {
    platform::ImageData image;
    image.Width = 16;
    image.Height = 8;
    image.Pixels.assign(16 * 8, 0xFF2E965Au);
    return image;
  }();
  return id == 128 ? &icon : nullptr;
}

TEST(X11Window, SetIconGivesTheWindowItsNetWmIcon) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({}, server));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);
  // The source must be in place before LoadIconResource(128) asks for the image; it is put back to
  // an empty one at the end so that later tests do not see this icon.
  platform::SetResourceImageSource(platform::ResourceImageSource{nullptr, nullptr, TestIcon});
  platform::WindowClassInfo info;
  info.Name = L"X11TestIcon";
  info.MakeProc = [](HWND) { return std::make_unique<ClickPainter>(); };
  platform::RegisterWindowClass(std::move(info));
  HWND w = CreateWindowExW(0, L"X11TestIcon", L"icon", WS_POPUP | WS_VISIBLE, 50, 50, 80, 40, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  HICON icon = LoadIconResource(128);
  ASSERT_NE(icon, nullptr);
  SendMessageW(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  XSync(probe, False);
  std::vector<unsigned long> property = NetWmIcon(probe);
  // Two items for the size and 16 * 8 = 128 pixels make 130.
  ASSERT_EQ(property.size(), 2u + 16 * 8);
  EXPECT_EQ(property[0], 16u);
  EXPECT_EQ(property[1], 8u);
  EXPECT_EQ(property[2] & 0xFFFFFFFFu, 0xFF2E965Au)
      << "ARGB pixels (Xlib widens 32-bit items with their sign)";
  DestroyWindow(w);
  platform::SetResourceImageSource(platform::ResourceImageSource{});
  XCloseDisplay(probe);
  platform::SetDisplay(nullptr);
}

// What the window manager reads of one X window: its names, class, process, machine, type and
// owner.
struct Identity {
  std::string WmName;     // WM_NAME, decoded from its encoding to UTF-8
  std::string NetWmName;  // _NET_WM_NAME
  std::string ResName, ResClass;
  // Stays 0 when the window carries no process id.
  unsigned long Pid = 0;
  std::string Machine;
  std::string Type;  // the atom's name
  // Stays 0 when the window names no owner.
  Window TransientFor = 0;
};

// Gives an empty string when the property is missing or has a type other than UTF8_STRING. The
// length of 1024 is in 32-bit units, so at most 4096 bytes are read.
std::string Utf8Property(Display* probe, Window w, const char* name) {
  Atom type;
  int format;
  unsigned long items, rest;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(probe, w, XInternAtom(probe, name, False), 0, 1024, False,
                         XInternAtom(probe, "UTF8_STRING", False), &type, &format, &items, &rest,
                         &data) == Success &&
      data) {
    value.assign(reinterpret_cast<char*>(data), items);
  }
  if (data) XFree(data);
  return value;
}

// Each property is read on its own, and one that is absent leaves its field at the default, so a
// failed comparison points at the property concerned.
Identity IdentityOf(Display* probe, Window w) {
  Identity id;
  id.NetWmName = Utf8Property(probe, w, "_NET_WM_NAME");
  XTextProperty text{};
  if (XGetWMName(probe, w, &text)) {
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted and negative ones are
    // errors, so `>= Success` also accepts a partly converted name.
    if (Xutf8TextPropertyToTextList(probe, &text, &list, &count) >= Success && count > 0) id.WmName = list[0];
    if (list) XFreeStringList(list);
    XFree(text.value);
  }
  XClassHint hint{};
  if (XGetClassHint(probe, w, &hint)) {
    id.ResName = hint.res_name;
    id.ResClass = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  if (XGetWMClientMachine(probe, w, &text)) {
    id.Machine.assign(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
  }
  Atom type;
  int format;
  unsigned long items, rest;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(probe, w, XInternAtom(probe, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &rest, &data) == Success &&
      data && items == 1)
    id.Pid = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  // Cleared because the buffer was just freed: if the next request failed without setting it, the
  // old pointer would be freed a second time.
  data = nullptr;
  // A length of 1 reads just the first type, even if the window lists several.
  if (XGetWindowProperty(probe, w, XInternAtom(probe, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM,
                         &type, &format, &items, &rest, &data) == Success &&
      data && items == 1) {
    if (char* name = XGetAtomName(probe, *reinterpret_cast<Atom*>(data))) {
      id.Type = name;
      XFree(name);
    }
  }
  if (data) XFree(data);
  // The result can be ignored, since Xlib stores None, which is 0, when the hint is absent.
  XGetTransientForHint(probe, w, &id.TransientFor);
  return id;
}

// A top-level X window other than `other` whose _NET_WM_NAME is `name` (0: none).
Window WindowNamed(Display* probe, const std::string& name, Window other = 0) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count)) return 0;
  // Skipping `other` matters when two windows share a name: the drop list has no text of its own
  // and shows the same desktop name as the main window.
  for (unsigned int i = 0; i < count && !found; ++i)
    if (children[i] != other && Utf8Property(probe, children[i], "_NET_WM_NAME") == name) found = children[i];
  if (children) XFree(children);
  return found;
}

TEST(X11Window, EveryTopLevelWindowNamesItselfAndSaysWhatItIs) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not available";
  XvfbServer* server = nullptr;
  ASSERT_TRUE(UseXvfbDisplay({}, server));
  Display* probe = XOpenDisplay(server->Name().c_str());
  ASSERT_NE(probe, nullptr);
  // Set before any window is created, because the main window has empty text and must show this
  // name. The non-ASCII letters also put the encoding of both name properties to the test.
  platform::SetDesktopName(L"Prüfprogramm 调音");
  platform::WindowClassInfo info;
  info.Name = L"X11TestNames";
  info.MakeProc = [](HWND) { return std::make_unique<ClickPainter>(); };
  platform::RegisterWindowClass(std::move(info));
  HWND main = CreateWindowExW(0, L"X11TestNames", L"", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return WindowNamed(probe, "Prüfprogramm 调音") != 0; }))
      << "a window without text takes the program's desktop name";
  const Window mainX = WindowNamed(probe, "Prüfprogramm 调音");
  char host[256] = {};
  // One byte is held back so that the zeroed array stays terminated even if the host name is cut.
  gethostname(host, sizeof(host) - 1);
  std::string className = program_invocation_short_name;
  // The expected class is the program's name with a capital first letter, for example "tests"
  // giving "Tests". The cast is needed because toupper is undefined for negative char values.
  className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));

  struct Case {
    const char* Name;
    DWORD ExStyle;
    const wchar_t* Text;
    bool Owned;
    std::string Shown;
    std::string Type;
  } cases[] = {
      {"an owned dialog", 0, L"设置 Setup", true, "设置 Setup", "_NET_WM_WINDOW_TYPE_DIALOG"},
      {"a message box", WS_EX_DLGMODALFRAME, L"Alert", true, "Alert", "_NET_WM_WINDOW_TYPE_DIALOG"},
      {"a box without an owner", WS_EX_DLGMODALFRAME, L"提示", false, "提示", "_NET_WM_WINDOW_TYPE_DIALOG"},
      {"a drop list", WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"", true, "Prüfprogramm 调音",
       "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
  };
  // Identities are copied here because the windows of the loop are destroyed before the shared
  // fields are compared.
  std::vector<std::pair<Window, Identity>> seen{{mainX, IdentityOf(probe, mainX)}};
  for (const Case& c : cases) {
    // Created without WS_VISIBLE: the tree query lists unmapped windows too, so the properties are
    // checked without the window being shown.
    HWND w = CreateWindowExW(c.ExStyle, L"X11TestNames", c.Text, WS_POPUP, 30, 30, 100, 50,
                             c.Owned ? main : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr) << c.Name;
    Window x = 0;
    ASSERT_TRUE(PumpUntil([&] { return (x = WindowNamed(probe, c.Shown, mainX)) != 0; })) << c.Name;
    const Identity id = IdentityOf(probe, x);
    EXPECT_EQ(id.WmName, c.Shown) << c.Name;
    EXPECT_EQ(id.Type, c.Type) << c.Name;
    // An owned window must point to the main window's X id, and one without an owner must carry no
    // hint.
    EXPECT_EQ(id.TransientFor, c.Owned ? mainX : 0) << c.Name;
    seen.emplace_back(x, id);
    DestroyWindow(w);
  }
  const Identity mainId = seen[0].second;
  EXPECT_EQ(mainId.WmName, "Prüfprogramm 调音");
  EXPECT_EQ(mainId.Type, "_NET_WM_WINDOW_TYPE_NORMAL");
  EXPECT_EQ(mainId.TransientFor, 0u);
  // These fields describe the process and not the window, so they must be equal for the main
  // window and every case above.
  for (const auto& [x, id] : seen) {
    EXPECT_EQ(id.ResName, program_invocation_short_name) << id.NetWmName;
    EXPECT_EQ(id.ResClass, className) << id.NetWmName;
    EXPECT_EQ(id.Pid, static_cast<unsigned long>(getpid())) << id.NetWmName;
    EXPECT_EQ(id.Machine, host) << id.NetWmName;
  }

  // A new text renames the window in both properties; an emptied one falls back to the program's name.
  SetWindowTextW(main, L"Renamed 改名");
  ASSERT_TRUE(PumpUntil([&] { return IdentityOf(probe, mainX).NetWmName == "Renamed 改名"; }));
  EXPECT_EQ(IdentityOf(probe, mainX).WmName, "Renamed 改名");
  SetWindowTextW(main, L"");
  ASSERT_TRUE(PumpUntil([&] { return IdentityOf(probe, mainX).NetWmName == "Prüfprogramm 调音"; }));
  EXPECT_EQ(IdentityOf(probe, mainX).WmName, "Prüfprogramm 调音");

  DestroyWindow(main);
  // The desktop name outlives the windows, so it is cleared for the tests that follow.
  platform::SetDesktopName(L"");
  XCloseDisplay(probe);
  platform::SetDisplay(nullptr);
}

}  // namespace
