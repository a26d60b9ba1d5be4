// Drawing on windows through the paint pipeline: paint contexts clip a child to its own
// rectangle over its parent, an invalid parent paints before its children and around them with
// WS_CLIPCHILDREN, the erase runs with the paint context, client contexts draw
// outside a paint pass, and a window with Chinese and English text is saved as a PNG.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/modal.h"
#include "platform/paint.h"
#include "platform/paint_dc.h"
#include "platform/sys_colors.h"
#include "platform/window_class.h"
#include "platform/winuser.h"
#include "test_patience.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "window_pump.h"

namespace {

// Answers a message instead of the default when it returns true.
using MessageFn = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

// A window class whose WM_PAINT runs a function with the paint context.
class PaintProc : public platform::ClassProc {
 public:
  // Either function may be empty. An empty paint function is allowed only if the other one answers
  // WM_PAINT itself, as RegisterTargetPainter does.
  PaintProc(std::function<void(HWND, HDC, const PAINTSTRUCT&)> paint, MessageFn other)
      : Paint(std::move(paint)), Other(std::move(other)) {}
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    // The message function goes first, so it can take over WM_PAINT as well. When it returns true
    // its result is final and neither Paint nor the default handling runs; a result it does not
    // write stays 0.
    if (Other && Other(hwnd, message, wParam, lParam, &result)) return result;
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, ps);
      // EndPaint must follow each BeginPaint: it releases the context, and the update region
      // counts as painted from then on.
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 private:
  std::function<void(HWND, HDC, const PAINTSTRUCT&)> Paint;
  MessageFn Other;
};

void RegisterPainter(const wchar_t* name, std::function<void(HWND, HDC, const PAINTSTRUCT&)> paint,
                     COLORREF background = platform::kNoBackground, MessageFn other = nullptr) {
  platform::WindowClassInfo info;
  info.Name = name;
  info.Background = background;
  // The functions are copied into the class and again into each window's own PaintProc. What they
  // capture by reference is not copied, so it must outlive the windows of the class.
  info.MakeProc = [paint, other](HWND) { return std::make_unique<PaintProc>(paint, other); };
  platform::RegisterWindowClass(std::move(info));
}

// Fills the whole client area and relies on the context to clip to whatever part is to be painted.
// The brush is needed for this one call and deleted right after it.
void FillClient(HWND hwnd, HDC hdc, COLORREF colour) {
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

using platform::test::WindowSnapshot;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// The parent is 40 x 30 and the child sits at (10, 5) with a size of 12 x 8. Every pixel is
// checked, so paint that spilled out of the child by one pixel would be found.
TEST(WindowPaint, ChildPaintsOverItsParentOnlyInsideItsRectangle) {
  RegisterPainter(L"GfxTestParent", [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); });
  RegisterPainter(L"GfxTestChild", [](HWND, HDC dc, const PAINTSTRUCT&) {
    // Paint far more than the child: the context keeps it inside the child.
    RECT huge{-100, -100, 500, 500};
    HBRUSH b = CreateSolidBrush(kBlue);
    FillRect(dc, &huge, b);
    DeleteObject(b);
  });
  HWND parent = CreateWindowExW(0, L"GfxTestParent", L"", WS_POPUP | WS_VISIBLE, 100, 100, 40, 30, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND child = CreateWindowExW(0, L"GfxTestChild", L"", WS_CHILD | WS_VISIBLE, 10, 5, 12, 8, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // The windows are only marked for painting when they are made; running the loop until it is idle
  // delivers the WM_PAINT messages before the pixels are read.
  PumpUntilIdle();
  WindowSnapshot px(parent);
  ASSERT_EQ(px.Width(), 40);
  ASSERT_EQ(px.Height(), 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The far edges are exclusive: 10 + 12 = 22 and 5 + 8 = 13, so the child's last pixel is
      // (21, 12).
      bool inside = x >= 10 && x < 22 && y >= 5 && y < 13;
      ASSERT_EQ(px.At(x, y), inside ? kBlue : kRed) << x << "," << y;
    }
  }
  DestroyWindow(parent);
}

// A window class that paints through the core's paint target: notes "name:paint", and
// "name:erase" when the target is due to erase, into the log, then fills its client with a colour.
void RegisterTargetPainter(const wchar_t* className, const std::string& name, COLORREF colour,
                           std::vector<std::string>* log) {
  // The paint function is null because the message function below answers every WM_PAINT and
  // returns true, so PaintProc never reaches it.
  RegisterPainter(className, nullptr, platform::kNoBackground,
                  [name, colour, log](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
                    if (message != WM_PAINT) return false;
                    // The log is written before the target is begun, so the order of entries is
                    // the order in which the windows got their WM_PAINT.
                    log->push_back(name + ":paint");
                    platform::PaintTarget target;
                    platform::BeginPaintTarget(hwnd, &target);
                    // Whether an erase is due is known only after BeginPaintTarget has filled the
                    // target.
                    if (target.Erase) log->push_back(name + ":erase");
                    platform::FillTarget(target, colour);
                    platform::EndPaintTarget(target);
                    *result = 0;
                    return true;
                  });
}

// Both cases build the same parent and child and differ in the parent's style. The first paint
// must be the same for both; the second, after the parent alone is invalidated, shows what the
// style changes.
TEST(WindowPaint, AnInvalidParentPaintsFirstAndItsChildrenOverItUnlessItClipsThem) {
  struct Case {
    DWORD ParentStyle;
    std::vector<std::string> Repaint;
    const char* What;
  };
  const Case cases[] = {
      {0, {"top:paint", "child:paint"}, "without WS_CLIPCHILDREN the child paints again over the parent"},
      {WS_CLIPCHILDREN, {"top:paint"}, "with WS_CLIPCHILDREN the parent paints alone around its child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> log;
    // The class names are registered anew for each case, with painters that point at this round's
    // log. The log is declared inside the loop and the windows are destroyed at its end, so no
    // painter writes to a log that is gone.
    RegisterTargetPainter(L"GfxTestTargetTop", "top", kRed, &log);
    RegisterTargetPainter(L"GfxTestTargetChild", "child", kBlue, &log);
    HWND top = CreateWindowExW(0, L"GfxTestTargetTop", L"top", WS_POPUP | WS_VISIBLE | c.ParentStyle, 0, 0,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowExW(0, L"GfxTestTargetChild", L"", WS_CHILD | WS_VISIBLE, 50, 20, 50, 40, top,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    platform::PumpPending();
    // On first show both windows are due to erase, and the parent comes before its child whatever
    // its style.
    EXPECT_EQ(log, (std::vector<std::string>{"top:paint", "top:erase", "child:paint", "child:erase"}));
    EXPECT_EQ(WindowSnapshot(top).At(10, 10), kRed);
    // The child covers x from 50 to 100 and y from 20 to 60, so (60, 30) lies inside it and (10,
    // 10) lies on the parent alone.
    EXPECT_EQ(WindowSnapshot(top).At(60, 30), kBlue);
    log.clear();
    // Invalidated without erase, so the expected second log holds no erase entries.
    InvalidateRect(top, nullptr, FALSE);
    platform::PumpPending();
    EXPECT_EQ(log, c.Repaint) << "without erase";
    EXPECT_EQ(WindowSnapshot(top).At(60, 30), kBlue) << "the child shows over its parent";
    DestroyWindow(top);
  }
}

TEST(WindowPaint, PaintContextGetsTheUpdateRectangleAndTheEraseComesFirst) {
  // The painter has no captures and reaches these through static storage. They outlive the test
  // body, so the log is cleared before use.
  static std::vector<std::string> order;
  static RECT painted;
  order.clear();
  RegisterPainter(
      L"GfxTestErase",
      [](HWND, HDC dc, const PAINTSTRUCT& ps) {
        // Nothing but the class background draws green here, so a green pixel at the start of the
        // paint function shows that the erase has already run.
        order.push_back(GetPixel(dc, 2, 2) == kGreen ? "paint after erase" : "paint without erase");
        painted = ps.rcPaint;
      },
      kGreen);
  HWND w = CreateWindowExW(0, L"GfxTestErase", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                           nullptr, nullptr);
  PumpUntilIdle();
  // One entry means that showing the window led to a single paint; the next one comes from the
  // partial invalidation below.
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "paint after erase");
  RECT part{4, 6, 9, 11};
  // The rectangle given here must arrive unchanged in rcPaint: the window holds no other invalid
  // area by now, so nothing can widen it.
  InvalidateRect(w, &part, FALSE);
  PumpUntilIdle();
  EXPECT_EQ(painted.left, 4);
  EXPECT_EQ(painted.bottom, 11);
  DestroyWindow(w);
}

// A window that draws itself in WM_ERASEBKGND alone (a picture as its background) and
// leaves WM_PAINT to the default.
class EraseOnlyProc : public platform::ClassProc {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      // WM_ERASEBKGND carries the context in wParam. Returning TRUE tells the sender that the
      // background is done and needs no further fill.
      FillClient(hwnd, reinterpret_cast<HDC>(wParam), kBlue);
      return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

TEST(WindowPaint, TheDefaultPaintErasesThroughTheWindowsOwnEraseHandler) {
  platform::WindowClassInfo info;
  info.Name = L"GfxTestEraseOnly";
  // The class background differs from what the handler draws, so the colour found at the end tells
  // which of the two did the erasing.
  info.Background = kGreen;
  info.MakeProc = [](HWND) { return std::make_unique<EraseOnlyProc>(); };
  platform::RegisterWindowClass(std::move(info));
  HWND w = CreateWindowExW(0, L"GfxTestEraseOnly", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  PumpUntilIdle();
  EXPECT_EQ(WindowSnapshot(w).At(10, 10), kBlue)
      << "the window's WM_ERASEBKGND drew, not the class background";
  DestroyWindow(w);
}

// The window is painted red first and has nothing left to paint when its context is taken, so the
// single blue pixel can come only from the direct drawing.
TEST(WindowPaint, ClientContextDrawsOutsideAPaintPass) {
  RegisterPainter(L"GfxTestPlain", [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); });
  HWND w = CreateWindowExW(0, L"GfxTestPlain", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  PumpUntilIdle();
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), platform::GetDpi());
  RECT screen = platform::GetDisplay().ScreenRect();
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), screen.right - screen.left) << "a window context measures the screen";
  SetPixel(dc, 3, 4, kBlue);
  // The snapshot is taken after the context is released, so what was drawn must have reached the
  // window's picture without a paint.
  ReleaseDC(w, dc);
  WindowSnapshot px(w);
  EXPECT_EQ(px.At(3, 4), kBlue);
  // The neighbour is still red: taking and releasing the context neither cleared nor repainted the
  // window.
  EXPECT_EQ(px.At(4, 4), kRed);
  DestroyWindow(w);
}

// The window is made without WS_VISIBLE and stays hidden. Its context must still answer questions
// such as the DPI, while drawing on it is refused with CLR_INVALID, the answer SetPixel gives when
// it sets nothing.
TEST(WindowPaint, EveryLiveWindowGivesAContextAndAGoneOneNone) {
  RegisterPainter(L"GfxTestHidden", [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); });
  HWND w =
      CreateWindowExW(0, L"GfxTestHidden", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr) << "a hidden window still has a context";
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), platform::GetDpi());
  EXPECT_EQ(SetPixel(dc, 1, 1, kBlue), CLR_INVALID) << "it draws nothing while hidden";
  ReleaseDC(w, dc);
  DestroyWindow(w);
  EXPECT_EQ(GetDC(w), nullptr);
}

TEST(WindowPaint, CtlColorStaticBrushFillsALabelsBackgroundAndTheNullBrushShowsTheParent) {
  // The label fills itself with this brush after the handler has returned it, so the brush must
  // live longer than the call; a static one does.
  static HBRUSH green = CreateSolidBrush(kGreen);
  RegisterPainter(
      L"GfxTestLabels", [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); },
      platform::kNoBackground,
      [](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (message != WM_CTLCOLORSTATIC) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        // WM_CTLCOLORSTATIC brings the context in wParam and the label's window in lParam. The id
        // picks the answer: 1 gets the green brush, 2 the null brush and 3 the default handling.
        int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == 3) return false;  // the default colours
        SetTextColor(dc, RGB(255, 255, 255));
        // Without the transparent mode, the text cell would be filled with the background colour
        // and hide the brush or the parent behind the letters.
        SetBkMode(dc, TRANSPARENT);
        *result =
            reinterpret_cast<LRESULT>(id == 1 ? green : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        return true;
      });
  HWND parent = CreateWindowExW(0, L"GfxTestLabels", L"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr,
                                nullptr, nullptr, nullptr);
  // The labels are 20 high and 25 apart, at y = 5, 30 and 55, which leaves a gap of 5 rows of
  // parent between them.
  for (int id = 1; id <= 3; ++id) {
    ASSERT_NE(CreateWindowExW(0, L"Static", L"Q值", WS_CHILD | WS_VISIBLE, 5, 5 + (id - 1) * 25, 60, 20,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
              nullptr);
  }
  PumpUntilIdle();
  WindowSnapshot px(parent);
  // The points tested lie at x = 62, close to the right edge at 65 and near the bottom of each
  // label, away from the short text at the left.
  EXPECT_EQ(px.At(62, 22), kGreen) << "the returned brush fills the label";
  EXPECT_EQ(px.At(62, 47), kRed) << "the null brush fills nothing: the parent's picture shows through";
  EXPECT_EQ(px.At(62, 72), GetSysColor(COLOR_BTNFACE)) << "the default answer is the face colour";
  EXPECT_EQ(px.At(70, 22), kRed) << "outside the label";
  // These are the tops of the first two labels, the ones whose text was set to white. Counting
  // exact white finds the solid parts of the strokes and ignores smoothed edges.
  for (int row : {5, 30}) {
    int white = 0;
    for (int y = row; y < row + 20; ++y) {
      for (int x = 5; x < 65; ++x) white += px.At(x, y) == RGB(255, 255, 255);
    }
    EXPECT_GT(white, 0) << "the text is drawn in the colour set on the context, row " << row;
  }
  DestroyWindow(parent);
}

// A parent that paints a picture of two halves (red left, blue right) and answers its
// labels' WM_CTLCOLORSTATIC with white text, a transparent background and the null brush.
HWND MakeTransparentLabelHost(const wchar_t* className) {
  // The class paints its picture without an erase background and answers for its labels in the
  // message function. The caller destroys the window returned, and its labels go with it.
  RegisterPainter(
      className,
      [](HWND h, HDC dc, const PAINTSTRUCT&) {
        RECT r;
        GetClientRect(h, &r);
        RECT left = r, right = r;
        // Both halves take their shared edge from one value: a client width of 100 puts it at 50,
        // so the halves meet without a gap or an overlap.
        left.right = right.left = r.right / 2;
        HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
      },
      platform::kNoBackground,
      [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_CTLCOLORSTATIC) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
      });
  return CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, nullptr, nullptr, nullptr,
                         nullptr);
}

// Pixels of the rectangle that are neither the red nor the blue of the parent's picture.
int InkIn(const WindowSnapshot& px, const RECT& r) {
  // The split at x = 50 belongs to a host 100 pixels wide, and the rectangle is in the host's
  // coordinates. Smoothed pixels count as ink too, since they match neither colour.
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ink += px.At(x, y) != (x < 50 ? kRed : kBlue);
  return ink;
}

// The label has no text and spans x from 20 to 80, across the edge at 50. Each of its pixels must
// therefore show the parent's picture, red to the left of 50 and blue from there on.
TEST(WindowPaint, ATransparentLabelOverTheBoundaryOfTheParentsPictureShowsBothHalvesUnderItsText) {
  HWND parent = MakeTransparentLabelHost(L"GfxTestPictureHost");
  HWND label = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 20, 10, 60, 20, parent,
                               reinterpret_cast<HMENU>(1463), nullptr, nullptr);
  ASSERT_NE(label, nullptr);
  PumpUntilIdle();
  WindowSnapshot px(parent);
  for (int y = 10; y < 30; ++y) {
    for (int x = 20; x < 80; ++x) ASSERT_EQ(px.At(x, y), x < 50 ? kRed : kBlue) << x << "," << y;
  }
  DestroyWindow(parent);
}

// Goes through three steps on one label: it empties the text and repaints the label alone,
// repaints the parent's area under it, and then sets a new text and repaints at once without the
// loop.
TEST(WindowPaint, InvalidatingTheParentsAreaUnderALabelRepaintsThePictureThenTheLabelSoNoOldTextStays) {
  HWND parent = MakeTransparentLabelHost(L"GfxTestRedrawHost");
  HWND label = CreateWindowExW(0, L"Static", L"WWWWWWWW", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, parent,
                               reinterpret_cast<HMENU>(1463), nullptr, nullptr);
  PumpUntilIdle();
  const RECT area{10, 10, 90, 30};
  // This must hold first, or the later checks for old text that stays or goes would pass with
  // nothing ever drawn.
  ASSERT_GT(InkIn(WindowSnapshot(parent), area), 40) << "the first text is drawn";

  // A label that does not erase draws its new text over what is there: the old text stays.
  SetWindowTextW(label, L"");
  PumpUntilIdle();
  EXPECT_GT(InkIn(WindowSnapshot(parent), area), 40) << "repainting the label alone keeps the old text";

  // The parent's area under the label, invalidated with erase: picture first, then label.
  RECT r;
  // GetWindowRect answers in screen coordinates, while InvalidateRect wants the parent's client
  // coordinates. Mapping the RECT as two points moves both of its corners.
  GetWindowRect(label, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(parent, &r, TRUE);
  PumpUntilIdle();
  EXPECT_EQ(InkIn(WindowSnapshot(parent), area), 0) << "the old text is gone";

  SetWindowTextW(label, L"OK");
  InvalidateRect(parent, &r, TRUE);
  // UpdateWindow paints before it returns, so no loop runs between this and the snapshot; the
  // label must have been painted as part of the same call.
  UpdateWindow(parent);
  EXPECT_GT(InkIn(WindowSnapshot(parent), area), 0)
      << "UpdateWindow of the parent paints the label over it too";
  DestroyWindow(parent);
}

// A hundred small areas of a parent invalidated at once, none over its child, whose rectangle lies
// inside their bounding box: the parent paints only those areas, so the child keeps its picture.
TEST(WindowPaint, ManySmallInvalidAreasOfAParentRepaintJustThemAndLeaveAChildBetweenThemAlone) {
  // Both locals are captured by reference, so the test can reset the count and change the colour
  // between paints. The windows are destroyed before the locals go.
  int parentPaints = 0;
  COLORREF parentColour = kRed;
  RegisterPainter(L"GfxTestManyAreasParent", [&](HWND h, HDC dc, const PAINTSTRUCT&) {
    ++parentPaints;
    FillClient(h, dc, parentColour);
  });
  RegisterPainter(L"GfxTestManyAreasChild",
                  [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kBlue); });
  HWND parent = CreateWindowExW(0, L"GfxTestManyAreasParent", L"", WS_POPUP | WS_VISIBLE, 100, 100, 220, 120,
                                nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, L"GfxTestManyAreasChild", L"", WS_CHILD | WS_VISIBLE, 80, 40, 60, 40,
                               parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  PumpUntilIdle();
  parentPaints = 0;
  // The parent's next paint is green, so a pixel tells which paint it came from: red is the first
  // picture, green the second.
  parentColour = kGreen;
  // Fifty 4 x 4 squares along the left edge and fifty along the right.
  for (int i = 0; i < 50; ++i) {
    // The squares stand in five columns 8 apart and ten rows 12 apart. For i = 49 the left one
    // covers x from 32 to 36 and y from 108 to 112, and the right one starts at x = 212.
    const RECT left{(i % 5) * 8, (i / 5) * 12, (i % 5) * 8 + 4, (i / 5) * 12 + 4};
    const RECT right{180 + (i % 5) * 8, (i / 5) * 12, 184 + (i % 5) * 8, (i / 5) * 12 + 4};
    InvalidateRect(parent, &left, TRUE);
    InvalidateRect(parent, &right, TRUE);
  }
  PumpUntilIdle();
  ASSERT_GT(parentPaints, 0);
  WindowSnapshot px(parent);
  EXPECT_EQ(px.At(0, 0), kGreen) << "an invalidated area is painted";
  // The square with i = 45 on the right covers x from 180 to 184 and y from 108 to 112, so this is
  // its last pixel.
  EXPECT_EQ(px.At(183, 111), kGreen) << "so is the last one";
  // The first square ends at 4 and the next column starts at 8, the next row at 12, so (6, 6) lies
  // in none of them.
  EXPECT_EQ(px.At(6, 6), kRed) << "what lies between the areas keeps its picture";
  // The child covers 80 to 140 by 40 to 80, well inside the bounding box of the squares, which
  // runs from 0 to 216 by 0 to 112. A parent that painted the whole box would leave green here.
  for (int y = 40; y < 80; ++y)
    for (int x = 80; x < 140; ++x) ASSERT_EQ(px.At(x, y), kBlue) << "the child at " << x << "," << y;
  DestroyWindow(parent);
}

TEST(WindowPaint, APresentSendsChangedAreasApartAndJoinsThoseThatTouch) {
  // The list of presented rectangles is read from the headless display, so the test needs that
  // kind of display and stops if another one is in use.
  auto* display = dynamic_cast<platform::HeadlessDisplay*>(&platform::GetDisplay());
  ASSERT_NE(display, nullptr);
  RegisterPainter(L"GfxTestPresentAreas",
                  [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); });
  HWND window = CreateWindowExW(0, L"GfxTestPresentAreas", L"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  PumpUntilIdle();
  struct Case {
    const char* What;
    std::vector<RECT> Invalidated;
    std::vector<RECT> Presented;
  };
  // The third case shows that areas need not touch to be joined: a gap of 4 pixels, from 30 to 34,
  // is closed and one rectangle from 10 to 54 is sent, the gap included.
  const Case cases[] = {
      {"far apart", {{10, 10, 30, 30}, {250, 150, 270, 170}}, {{10, 10, 30, 30}, {250, 150, 270, 170}}},
      {"side by side", {{10, 10, 30, 30}, {30, 10, 50, 30}}, {{10, 10, 50, 30}}},
      {"a few pixels apart", {{10, 10, 30, 30}, {34, 10, 54, 30}}, {{10, 10, 54, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    for (const RECT& r : c.Invalidated) InvalidateRect(window, &r, FALSE);
    // UpdateWindow paints at once, after all the rectangles of the case were added, so they belong
    // to one present.
    UpdateWindow(window);
    std::vector<RECT> sent = display->LastPresentedRects();
    // The order in which the rectangles are sent is not part of the check, so both lists are
    // sorted by the same key before they are compared.
    auto byCorner = [](const RECT& a, const RECT& b) {
      return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    };
    std::sort(sent.begin(), sent.end(), byCorner);
    std::vector<RECT> expected = c.Presented;
    std::sort(expected.begin(), expected.end(), byCorner);
    // The sizes must match before the loop below indexes both lists by the same i.
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i)
      EXPECT_EQ(std::tie(sent[i].left, sent[i].top, sent[i].right, sent[i].bottom),
                std::tie(expected[i].left, expected[i].top, expected[i].right, expected[i].bottom));
  }
  DestroyWindow(window);
}

// A timer whose every tick outlasts its period, as on a machine too busy to keep up, leaves the
// loop no idle moment: what a paint drew between two ticks still reaches the screen before the
// second, as drawing on a screen does.
TEST(WindowPaint, APaintReachesTheScreenWhileATimerIsAlwaysDue) {
  auto* display = dynamic_cast<platform::HeadlessDisplay*>(&platform::GetDisplay());
  ASSERT_NE(display, nullptr);
  constexpr UINT kPeriodMs = 10;
  constexpr int kTicks = 6;
  std::vector<int> presentsAtTick;
  RegisterPainter(
      L"GfxTestBusyTimer", [](HWND h, HDC dc, const PAINTSTRUCT&) { FillClient(h, dc, kRed); },
      platform::kNoBackground,
      [&](HWND h, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_TIMER) return false;
        // The count is noted at the start of the tick, before this tick causes any drawing, so the
        // difference between two entries is what was presented between the two ticks.
        presentsAtTick.push_back(display->PresentCount());
        // Only the first tick asks for a paint. A later rise in the count can then be traced to
        // that one invalidation.
        if (presentsAtTick.size() == 1) InvalidateRect(h, nullptr, FALSE);
        // Longer than the period and its rounding: the timer is due again when the tick ends.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kPeriodMs);
        // Spinning for 30 ms against a period of 10 keeps the thread busy, so no message is
        // handled and the timer is already due again when the handler returns.
        while (std::chrono::steady_clock::now() < until) {
        }
        return true;
      });
  HWND window = CreateWindowExW(0, L"GfxTestBusyTimer", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // The first paint must be over before the timer starts, or its present could be mistaken for the
  // one under test.
  PumpUntilIdle();
  SetTimer(window, 1, kPeriodMs, nullptr);
  MSG m;
  // The loop takes messages one at a time and ends at the sixth tick or on WM_QUIT. It is written
  // out because a loop that waits for idle would have no idle moment to stop at.
  while (static_cast<int>(presentsAtTick.size()) < kTicks && GetMessageW(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  KillTimer(window, 1);
  ASSERT_EQ(static_cast<int>(presentsAtTick.size()), kTicks);
  // Entry 0 was noted before the invalidation and entry 1 at the start of the next tick, so the
  // present must fall between the two.
  EXPECT_GT(presentsAtTick[1], presentsAtTick[0])
      << "the paint after the first tick was not presented before the second";
  DestroyWindow(window);
}

// A dialog that answers WM_CTLCOLORDLG with a dark brush, and its labels with the null
// brush and a transparent background.
class DarkDialog : public CDialogEx {
 public:
  explicit DarkDialog(UINT id) : CDialogEx(id) {}
  // The brush must be created before the dialog, since the dialog asks for it as soon as it
  // erases. It is a member, so it lives as long as the dialog object that hands it out.
  CBrush Ground;
  // Keeps the kind of each question in the order asked, so a test can tell that the dialog was
  // asked about its own ground and did not merely end up in the right colour.
  std::vector<UINT> Asked;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    Asked.push_back(ctlColor);
    // The brush goes out for the dialog itself. Its controls get the null brush and a transparent
    // background, so the dialog's ground shows through them.
    if (ctlColor == CTLCOLOR_DLG && wnd == this) return static_cast<HBRUSH>(Ground.m_hObject);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DarkDialog, CDialogEx)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Template 9303: a small dialog with one label.
void RegisterDarkTemplate() {
  // Both tests that use this template register it again for themselves, so neither depends on the
  // other having run. Positions and sizes are in dialog units, which the font turns into pixels.
  platform::DialogTemplate t;
  t.Id = 9303;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 100;
  t.Cy = 40;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {{1545, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 10, 10, 60, 10}};
  platform::RegisterDialogTemplate(t);
}

TEST(WindowPaint, ADialogErasesWithTheBrushItAnswersToCtlColorDlgAlsoUnderItsTransparentLabels) {
  RegisterDarkTemplate();
  constexpr COLORREF kBody = RGB(45, 45, 48);
  DarkDialog dark(9303);
  dark.Ground.CreateSolidBrush(kBody);
  ASSERT_TRUE(dark.Create(9303));
  PumpUntilIdle();
  EXPECT_NE(std::find(dark.Asked.begin(), dark.Asked.end(), CTLCOLOR_DLG), dark.Asked.end());
  WindowSnapshot px(dark.m_hWnd);
  EXPECT_EQ(px.At(3, 3), kBody) << "the dialog's own ground";
  // The label fills nothing itself, so the body colour here must have been put down by the
  // dialog's erase before the label was painted.
  EXPECT_EQ(px.At(20, 20), kBody) << "under the transparent label";
  dark.DestroyWindow();

  // A plain dialog from the same template has no handler for the colour question, which shows that
  // the dark ground came from the answer and not from the template.
  CDialog plain;
  ASSERT_TRUE(plain.Create(9303));
  PumpUntilIdle();
  EXPECT_EQ(WindowSnapshot(plain.m_hWnd).At(3, 3), GetSysColor(COLOR_BTNFACE)) << "the default answer";
  plain.DestroyWindow();
}

// The dialog is painted over in red through a client context first. The body colour found
// afterwards can then come only from the erase that WM_ICONERASEBKGND asks for.
TEST(WindowPaint, IconEraseOfADialogFillsWithItsCtlColorDlgBrush) {
  RegisterDarkTemplate();
  constexpr COLORREF kBody = RGB(45, 45, 48);
  DarkDialog dark(9303);
  dark.Ground.CreateSolidBrush(kBody);
  ASSERT_TRUE(dark.Create(9303));
  PumpUntilIdle();
  HDC dc = GetDC(dark.m_hWnd);
  // The rectangle is meant to be larger than the dialog; the context clips it to the client area.
  RECT all{0, 0, 500, 500};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &all, red);
  DeleteObject(red);
  // The message carries in wParam the context to fill, so it must be sent before that context is
  // released.
  EXPECT_TRUE(SendMessageW(dark.m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  ReleaseDC(dark.m_hWnd, dc);
  EXPECT_EQ(WindowSnapshot(dark.m_hWnd).At(3, 3), kBody);
  dark.DestroyWindow();
}

TEST(WindowPaint, SampleDialogWithChineseAndEnglishTextIsSavedAsPng) {
  platform::DialogTemplate t;
  t.Id = 9301;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 200;
  t.Cy = 80;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 9;
  t.Items = {
      {IDC_STATIC, L"Static", L"频率 Frequency: 1000 Hz", WS_CHILD | WS_VISIBLE, 0, 10, 8, 180, 10},
      {IDC_STATIC, L"Static", L"增益 Gain: +3.5 dB   Q值 Q: 4.32", WS_CHILD | WS_VISIBLE, 0, 10, 22, 180, 10},
      {1001, L"Edit", L"高电平混入 HighLevelMix", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 10, 36, 180, 14},
      {IDOK, L"Button", L"确定 OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 75, 58, 50, 14},
  };
  platform::RegisterDialogTemplate(t);
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(9301));
  PumpUntilIdle();
  // The folder is made under the current directory. If it is already there the call does nothing,
  // so the test can run again in the same place.
  std::filesystem::create_directories("snapshots");
  const std::string path = (std::filesystem::current_path() / "snapshots" / "sample_dialog.png").string();
  ASSERT_TRUE(platform::SaveWindowPng(dialog.m_hWnd, path.c_str()));
  std::cout << "snapshot of a sample dialog: " << path << "\n";
  // The file is read back with cairo, which checks that it is a whole PNG and not just that
  // something was written. The surface must be destroyed here even though it only serves for its
  // size.
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  RECT r;
  GetWindowRect(dialog.m_hWnd, &r);
  // The picture covers the whole window, so it is compared with the window rectangle and not with
  // the client area.
  EXPECT_EQ(cairo_image_surface_get_width(png), r.right - r.left);
  EXPECT_EQ(cairo_image_surface_get_height(png), r.bottom - r.top);
  cairo_surface_destroy(png);
  // Each label puts dark ink on the light dialog ground.
  WindowSnapshot px(dialog.m_hWnd);
  for (int id : {0, 1}) {
    // These are the template's own numbers for the two labels: a left edge of 10, a width of 180,
    // a height of 10 and tops at 8 and 22. MapDialogRect turns them into pixels with the dialog's
    // font.
    RECT label{10, 8 + id * 14, 190, 18 + id * 14};
    MapDialogRect(dialog.m_hWnd, &label);
    int ink = 0;
    for (int y = label.top; y < label.bottom && y < px.Height(); ++y) {
      // A red value below 100 counts as dark, which takes in black strokes and their darker edges
      // but not the light ground. The loops also stop at the snapshot's edge, so the mapped
      // rectangle cannot lead outside it.
      for (int x = label.left; x < label.right && x < px.Width(); ++x) ink += GetRValue(px.At(x, y)) < 100;
    }
    EXPECT_GT(ink, 40) << "label " << id;
  }
  dialog.DestroyWindow();
}

TEST(WindowPaint, ADialogAndItsControlsGetTheTemplateFontAtTheDpi) {
  platform::DialogTemplate t;
  t.Id = 9302;
  t.Language = 1033;
  // The dialog is made without WS_VISIBLE and stays hidden: the font is handed out when the dialog
  // is created and does not wait for a paint.
  t.Style = WS_POPUP | DS_SETFONT;
  t.Cx = 100;
  t.Cy = 40;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items = {{1001, L"Edit", L"1000", WS_CHILD | WS_VISIBLE, 0, 10, 10, 50, 14}};
  platform::RegisterDialogTemplate(t);
  // A point is 1/72 inch, so 8 points are 8 * 96 / 72 = 10.67, rounded to 11, at 96 DPI and
  // exactly 16 at 144. The minus sign asks for an em height.
  for (auto [dpi, height] : {std::pair{96, -11}, std::pair{144, -16}}) {
    // The setting must be in place before the dialog is created, because the font's height is
    // worked out from it at that time.
    platform::SetDpiSetting(dpi);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(9302));
    CFont* dialogFont = dialog.GetFont();
    CWnd* edit = dialog.GetDlgItem(1001);
    ASSERT_NE(dialogFont, nullptr) << dpi;
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->GetFont(), nullptr) << "a template control is given the dialog's font";
    // The handles are compared, so the control must share the dialog's font itself and not have an
    // equal copy.
    EXPECT_EQ(edit->GetFont()->m_hObject, dialogFont->m_hObject);
    LOGFONTW lf{};
    ASSERT_TRUE(dialogFont->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, height) << "8 points at " << dpi << " DPI";
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"MS Shell Dlg");
    dialog.DestroyWindow();
  }
  platform::SetDpiSetting(0);
}

}  // namespace

namespace {

TEST(DeviceCaps, TheDpiSettingChoosesWhatContextsReport) {
  // The context is made after the setting is changed, in each round anew, so the test says nothing
  // about contexts that were already open at the change.
  for (int dpi : {96, 120, 144, 168, 192}) {
    platform::SetDpiSetting(dpi);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), dpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
    DeleteDC(dc);
    CFont font;
    // CreatePointFont takes tenths of a point, so 90 is 9 points.
    ASSERT_TRUE(font.CreatePointFont(90, L"MS Shell Dlg"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    // The five settings give whole heights: 9 * 96 / 72 = 12, then 15, 18, 21 and 24, so rounding
    // plays no part.
    EXPECT_EQ(lf.lfHeight, -MulDiv(9, dpi, 72)) << "a 9-point font at " << dpi << " DPI";
  }
  platform::SetDpiSetting(0);
}

// An idle loop skips the walk of the window tree until something is to be painted again: a
// window invalidated after such a look, one restored after an invalidation while minimized, and
// a window of another thread's queue are all still painted.
TEST(WindowPaint, AfterAnIdleLookEveryInvalidatedWindowIsStillPainted) {
  // The painter captures nothing, so the count is static; it is set to zero here because a static
  // keeps its value if the test runs again.
  static int paints = 0;
  paints = 0;
  RegisterPainter(L"GfxTestCounted", [](HWND h, HDC dc, const PAINTSTRUCT&) {
    ++paints;
    FillClient(h, dc, kGreen);
  });
  HWND top = CreateWindowExW(0, L"GfxTestCounted", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                             nullptr, nullptr);
  HWND child = CreateWindowExW(0, L"GfxTestCounted", L"", WS_CHILD | WS_VISIBLE, 2, 2, 8, 8, top,
                               reinterpret_cast<HMENU>(3), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  PumpUntilIdle();
  // The second run finds nothing to paint, which puts the loop into the state under test: it has
  // looked and may skip the walk until told otherwise.
  PumpUntilIdle();
  const int afterShow = paints;
  // Parent and child share the class and the counter, so showing them takes at least two paints.
  EXPECT_GE(afterShow, 2);

  InvalidateRect(child, nullptr, TRUE);
  PumpUntilIdle();
  // Exactly one more paint: the child's own. The parent was not invalidated and must not be
  // painted along with it.
  EXPECT_EQ(paints, afterShow + 1) << "the child invalidated after an idle look";

  ShowWindow(top, SW_MINIMIZE);
  PumpUntilIdle();
  InvalidateRect(top, nullptr, TRUE);
  PumpUntilIdle();
  // The count is taken after the invalidation and an idle loop, so a rise that follows can come
  // only from the restore.
  const int whileMinimized = paints;
  ShowWindow(top, SW_RESTORE);
  PumpUntilIdle();
  EXPECT_GT(paints, whileMinimized) << "the invalidation made while minimized, after the restore";

  // A second thread with a window of its own, invalidated by this thread while that thread's
  // loop has looked and found nothing.
  std::atomic<HWND> other{nullptr};
  // These flags and counts are written on one thread and read on the other, so they are atomic.
  // They are captured by reference, and the join below comes before they go out of scope.
  std::atomic<bool> looked{false}, stop{false};
  std::atomic<int> otherPaints{0};
  RegisterPainter(L"GfxTestOtherThread", [&](HWND h, HDC dc, const PAINTSTRUCT&) {
    ++otherPaints;
    FillClient(h, dc, kBlue);
  });
  std::thread thread([&] {
    // A window belongs to the queue of the thread that makes it, so it has to be created, pumped
    // and destroyed inside this thread.
    other = CreateWindowExW(0, L"GfxTestOtherThread", L"", WS_POPUP | WS_VISIBLE, 40, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr);
    while (!stop) {
      PumpUntilIdle();
      // Set after an idle loop, so the main thread goes on only once the window exists and this
      // thread's loop has found nothing more to paint.
      looked = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    DestroyWindow(other);
  });
  while (!looked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const int before = otherPaints;
  // This thread invalidates and paints a window of its own first, so its loop too has looked and
  // come up empty before the other thread's window is invalidated.
  InvalidateRect(top, nullptr, TRUE);
  PumpUntilIdle();
  InvalidateRect(other, nullptr, TRUE);
  const auto deadline = std::chrono::steady_clock::now() + TestPatience();
  // The paint happens on the other thread at a time of its own, so the count is polled up to a
  // deadline; a paint that never comes then fails the check instead of hanging the test.
  while (otherPaints == before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The thread leaves its loop and destroys its window before the join returns, so the captured
  // locals are no longer used afterwards.
  stop = true;
  thread.join();
  EXPECT_GT(otherPaints.load(), before) << "the other thread's window";
  DestroyWindow(top);
}

}  // namespace

// A window's image through a resize: its pixels stay where they were, whatever the old and the
// new size (the image of a window from 8 MiB on is resized in its own memory), and what the old
// image did not cover is clear.
TEST(WindowPaint, AResizedWindowKeepsItsPixelsWhereTheyWereAndTheRestIsClear) {
  // The class neither paints nor has a background, so resizing draws nothing over the marks and
  // new areas keep whatever the image itself starts with.
  RegisterPainter(L"GfxTestUnpainted", [](HWND, HDC, const PAINTSTRUCT&) {});
  struct Resize {
    // At 4 bytes a pixel, 1600 x 1400 is 8,960,000 bytes, above the 8 MiB limit of 8,388,608,
    // while 40 x 30 is far below it. The last case shrinks from above the limit to 4,800,000
    // bytes.
    int W, H, NewW, NewH;
  } resizes[] = {
      {40, 30, 30, 50},         {40, 30, 60, 20},         {1600, 1400, 1500, 1450},
      {1600, 1400, 1650, 1300}, {1600, 1400, 1600, 1400}, {1600, 1400, 1200, 1000},
  };
  for (const Resize& r : resizes) {
    HWND w = CreateWindowExW(0, L"GfxTestUnpainted", L"", WS_POPUP | WS_VISIBLE, 0, 0, r.W, r.H, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    PumpUntilIdle();
    // A mark in each corner and across the middle, in colours of their own.
    const RECT marks[] = {{0, 0, 7, 5},
                          {r.W - 9, 0, r.W, 4},
                          {0, r.H - 3, 6, r.H},
                          {r.W - 5, r.H - 6, r.W, r.H},
                          {r.W / 3, r.H / 2, r.W * 2 / 3, r.H / 2 + 3}};
    const COLORREF colours[] = {kRed, kGreen, kBlue, RGB(200, 100, 50), RGB(10, 220, 130)};
    HDC dc = GetDC(w);
    for (int i = 0; i < 5; ++i) {
      HBRUSH b = CreateSolidBrush(colours[i]);
      FillRect(dc, &marks[i], b);
      DeleteObject(b);
    }
    ReleaseDC(w, dc);
    ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, r.NewW, r.NewH, SWP_NOMOVE | SWP_NOZORDER));
    PumpUntilIdle();
    WindowSnapshot px(w);
    ASSERT_EQ(px.Width(), r.NewW);
    ASSERT_EQ(px.Height(), r.NewH);
    int wrong = 0;
    for (int y = 0; y < r.NewH; ++y) {
      for (int x = 0; x < r.NewW; ++x) {
        // Zero is a clear pixel, alpha included. It stays the expected value outside the marks and
        // in the area the window has grown by.
        std::uint32_t expected = 0;
        for (int i = 0; i < 5; ++i) {
          const POINT p{x, y};
          if (x < r.W && y < r.H && PtInRect(&marks[i], p))
            expected = 0xFF000000u | (GetRValue(colours[i]) << 16) | (GetGValue(colours[i]) << 8) |
                       GetBValue(colours[i]);
        }
        // The count goes up only for a wrong pixel, because the && stops before it otherwise. The
        // first three are reported with their place and the rest are just counted, so a broken
        // image does not flood the output.
        if (px.Argb(x, y) != expected && ++wrong <= 3)
          ADD_FAILURE() << r.W << "x" << r.H << " to " << r.NewW << "x" << r.NewH << ": pixel " << x << ","
                        << y;
      }
    }
    EXPECT_EQ(wrong, 0) << r.W << "x" << r.H << " to " << r.NewW << "x" << r.NewH;
    DestroyWindow(w);
  }
}

// A window made after a window of its size went starts clear, as every new window does, though
// its image may take the memory of the one that went.
TEST(WindowPaint, AWindowMadeAfterOneOfItsSizeWentStartsClear) {
  RegisterPainter(L"GfxTestUnpaintedToo", [](HWND, HDC, const PAINTSTRUCT&) {});
  // One size lies below 8 MiB and one above it, at 4 bytes a pixel, so both small and large images
  // are covered.
  for (SIZE size : {SIZE{40, 30}, SIZE{1600, 1400}}) {
    HWND first = CreateWindowExW(0, L"GfxTestUnpaintedToo", L"", WS_POPUP | WS_VISIBLE, 0, 0, size.cx,
                                 size.cy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    PumpUntilIdle();
    HDC dc = GetDC(first);
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH red = CreateSolidBrush(kRed);
    // The first window is filled completely, so any of its memory that was reused without clearing
    // would show up as red in the second.
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(first, dc);
    // The first window must be gone before the second is made, or its memory could not be taken
    // over.
    DestroyWindow(first);
    HWND second = CreateWindowExW(0, L"GfxTestUnpaintedToo", L"", WS_POPUP | WS_VISIBLE, 0, 0, size.cx,
                                  size.cy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    PumpUntilIdle();
    WindowSnapshot px(second);
    ASSERT_EQ(px.Pixels().size(), static_cast<size_t>(size.cx) * size.cy);
    // A clear pixel is 0 in all four bytes, so the number of zeros must equal the number of
    // pixels.
    EXPECT_EQ(std::count(px.Pixels().begin(), px.Pixels().end(), 0u), static_cast<long>(px.Pixels().size()))
        << size.cx << "x" << size.cy << ": pixels that are not clear";
    DestroyWindow(second);
  }
}

// A top-level window's image is made when the window is first shown, drawn or read, at the size
// it has then: a window sized several times while hidden (a dialog in its set-up) makes one
// image, at the size it is shown, and a shown window resized twice before its next paint makes
// one more.
TEST(WindowPaint, AWindowSizedBeforeItIsShownMakesOneImageAtTheSizeItIsShown) {
  RegisterPainter(L"GfxTestSizedHidden",
                  [](HWND hwnd, HDC hdc, const PAINTSTRUCT&) { FillClient(hwnd, hdc, kRed); });
  HWND w = CreateWindowExW(0, L"GfxTestSizedHidden", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(w, nullptr);
  constexpr UINT kSize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  // Of the three calls on the hidden window, two change its size and the one between them only
  // moves it. None may make an image, and pumping the loop afterwards must not either.
  ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 300, 150, kSize));
  ASSERT_TRUE(SetWindowPos(w, nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 640, 480, kSize));
  PumpUntilIdle();
  EXPECT_EQ(platform::test::ImagesMade(w), 0) << "images of a window never shown";
  ShowWindow(w, SW_SHOW);
  PumpUntilIdle();
  // One image after the show means that the sizes passed through while hidden left no trace in the
  // count.
  EXPECT_EQ(platform::test::ImagesMade(w), 1);
  {
    WindowSnapshot px(w);
    ASSERT_EQ(px.Width(), 640);
    ASSERT_EQ(px.Height(), 480);
    // The last pixel of the 640 x 480 client is checked, so an image left at an earlier, smaller
    // size would not do.
    EXPECT_EQ(px.At(639, 479), kRed);
  }
  // Both sizes are set without running the loop between them, so only the second, 320 x 240, is
  // there when the next paint comes. That paint brings the count from 1 to 2, not to 3.
  ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 500, 400, kSize));
  ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 320, 240, kSize));
  PumpUntilIdle();
  EXPECT_EQ(platform::test::ImagesMade(w), 2);
  WindowSnapshot px(w);
  ASSERT_EQ(px.Width(), 320);
  ASSERT_EQ(px.Height(), 240);
  EXPECT_EQ(px.At(319, 239), kRed);
  DestroyWindow(w);
}
