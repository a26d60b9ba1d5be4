// The skinned dialog base: the ground picture stretched over the dialog at DPI classes 0 and 4,
// button faces and captions by state and class, the colours each kind of control gets, the
// titled ground, the body drag, and the owner's timers running while the dialog is open.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "controls/skin_dialog.h"
#include "look/fonts.h"
#include "look/palette.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/dialog_template.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/paint.h"
#include "platform/resource_images.h"
#include "platform/strings.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"

namespace {

using platform::test::WindowSnapshot;

// Runs a small skinned dialog modally and inspects it from inside its own message loop.
// SkinnedDialog posts a script during initialisation; WithDialog uses that script to finish
// painting, call the test's check and end the dialog, so each check sees a live window. The
// pictures are plain blocks of known colours served in place of real resources, which lets
// captured pixels tell which picture was drawn and where. The fixture installs clock, templates,
// strings and pictures before a test and resets the clock, the picture source and the DPI
// afterwards, because these are shared by the whole process.
constexpr UINT kTemplate = 9301;
constexpr int kTitle = 1546;
constexpr int kTextButton = 1271;
constexpr int kEdit = 1237;
constexpr int kReadOnlyEdit = 1238;
constexpr UINT kCaptionString = 9399;
constexpr UINT kTitleString = 9398;
// The language 1033 matches the one given to the dialog template.
constexpr platform::StringResource kStrings[] = {
    {kCaptionString, 1033, L"Load Sound"},
    {kTitleString, 1033, L"File"},
};

// Test pictures of known colours.
constexpr COLORREF kGroundLeft = RGB(10, 60, 110);
constexpr COLORREF kGroundRight = RGB(110, 60, 10);
constexpr COLORREF kUpFace = RGB(20, 120, 20);
constexpr COLORREF kDownFace = RGB(120, 20, 20);
constexpr COLORREF kCancelUp = RGB(30, 30, 160);
constexpr COLORREF kCancelDown = RGB(160, 30, 160);

// COLORREF keeps red in the low byte while the picture wants it above green and blue, so the
// channels are reassembled with full alpha: RGB(10, 60, 110) becomes 0xFF0A3C6E.
std::uint32_t Argb(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

platform::ImageData Solid(int w, int h, COLORREF c) {
  return platform::ImageData{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, Argb(c))};
}

// 420 x 244, left half one colour, right half another: a stretch moves the seam.
platform::ImageData Ground() {
  platform::ImageData image = Solid(420, 244, kGroundLeft);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 210; x < image.Width; ++x)
      image.Pixels[static_cast<size_t>(y) * image.Width + x] = Argb(kGroundRight);
  return image;
}

// Built once and kept for the life of the process, since the resource source hands out pointers
// into this map. The numbered entries form a 42 x 22 set and a 78 x 40 set, the sizes expected of
// the cancel button at 96 and 192 DPI.
const std::map<int, platform::ImageData>& Pictures() {
  static const std::map<int, platform::ImageData> pictures{
      {kDialogBackgroundBitmap, Ground()},
      {kTextButtonPressedBitmap, Solid(88, 24, kDownFace)},
      {kTextButtonBitmap, Solid(88, 24, kUpFace)},
      {274, Solid(42, 22, kCancelDown)},
      {275, Solid(42, 22, kCancelUp)},
      {276, Solid(42, 22, 0)},
      {389, Solid(78, 40, kCancelDown)},
      {392, Solid(78, 40, kCancelUp)},
      {401, Solid(78, 40, 0)},
  };
  return pictures;
}

// The size is in dialog units. At 96 DPI, 280 units become 280 * 6 / 4 = 420 pixels and 150 become
// 150 * 13 / 8, rounded to 244, so the ground picture fits without stretching there.
void RegisterTemplate() {
  platform::DialogTemplate t;
  t.Id = kTemplate;
  t.Language = 1033;
  t.Style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  // Fills in what all items share: an empty text, the child and visible styles and a zero between
  // style and position.
  auto item = [](int id, const wchar_t* cls, DWORD style, short x, short y, short cx, short cy) {
    return platform::DialogItemTemplate{id, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, x, y, cx, cy};
  };
  t.Items = {
      item(IDCANCEL, L"Button", BS_OWNERDRAW, 244, 3, 30, 14),
      item(kTextButton, L"Button", BS_OWNERDRAW, 38, 54, 93, 14),
      item(kTitle, L"Static", 0, 11, 6, 39, 8),
      item(kEdit, L"Edit", ES_AUTOHSCROLL, 38, 100, 60, 12),
      item(kReadOnlyEdit, L"Edit", ES_AUTOHSCROLL | ES_READONLY, 120, 100, 60, 12),
  };
  platform::RegisterDialogTemplate(t);
}

// A dialog of the file dialog's row, with the setup dialog's edit colours.
class SkinnedDialog : public CSkinDialog {
 public:
  SkinnedDialog() : CSkinDialog(kTemplate, nullptr) {}
  // Runs once the dialog is up and must end it, or DoModal does not return.
  std::function<void(SkinnedDialog&)> Script;
  using CSkinDialog::IsEditKind;

 protected:
  // The script is posted, not called, so that it runs from the message loop after initialisation
  // has finished, when the dialog can be painted, clicked and ended like any open dialog.
  BOOL OnInitDialog() override {
    CSkinDialog::OnInitDialog();
    LoadBackground();
    GroundBrush.CreateSolidBrush(look::kEditGround);
    // Replaces the template's 30 x 14 units with the size of a picture, which the cancel button
    // test checks to the pixel.
    SizeToBitmap(IDCANCEL, CancelSizeBitmap());
    look::MakeCaptionFont(TitleFont, ForDpiClass({14, 16, 18, 20, 22}));
    SetTextAndFont(kTitle, kTitleString, TitleFont);
    if (Script) platform::test::PostToUiThread([this] { Script(*this); });
    return TRUE;
  }
  // Only CTLCOLOR_EDIT is answered here. A read-only edit asks as a static control, so it goes to
  // the base class and gets the caption colours instead of the edit ones.
  HBRUSH CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) override {
    if (kind == CTLCOLOR_EDIT) return EditColours(dc);
    return CSkinDialog::CtlColour(dc, wnd, kind, defaultBrush);
  }
  // Returns true when it has filled in the face and false for an id it has no face for. The cancel
  // button gets a picture alone; the text button gets a picture with a caption in a size for the
  // DPI class.
  bool ButtonFace(int id, bool pressed, look::Face& face) override {
    if (id == IDCANCEL) {
      face.Picture = CancelFaceBitmap(pressed);
      return true;
    }
    if (id == kTextButton) {
      face = TextFace(pressed, kCaptionString, look::kCaptionGrey, ForDpiClass({12, 14, 16, 18, 20}));
      return true;
    }
    return false;
  }
};

class SkinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&Clock);
    Clock.SetAutoAdvance(true);
    platform::test::SetUiThread();
    platform::RegisterStandardControls();
    RegisterTemplate();
    platform::RegisterStrings(kStrings);
    // Only the first lookup knows any pictures, and it answers null for an unknown id. The other
    // two always answer null.
    platform::SetResourceImageSource(
        platform::ResourceImageSource{[](int id) -> const platform::ImageData* {
                                        auto it = Pictures().find(id);
                                        return it == Pictures().end() ? nullptr : &it->second;
                                      },
                                      [](int) -> const std::vector<std::uint8_t>* { return nullptr; },
                                      [](int) -> const platform::ImageData* { return nullptr; }});
    UseDpi(96);
  }
  // Runs before the fixture's members are destroyed, so the platform lets go of Clock while it
  // still exists.
  void TearDown() override {
    platform::SetResourceImageSource(platform::ResourceImageSource{});
    platform::SetDpiSetting(96);
    ScreenDpiX = 0;
    platform::SetClock(nullptr);
  }
  // Both values have to change together, and before a dialog is created, because the dialog picks
  // its sizes and pictures while it initialises.
  static void UseDpi(int dpi) {
    platform::SetDpiSetting(dpi);
    ScreenDpiX = dpi;
  }
  // Runs the dialog, gives `check` the painted dialog, and closes it.
  static void WithDialog(const std::function<void(SkinnedDialog&)>& check) {
    // The locals captured by reference stay valid because DoModal does not return until the script
    // has ended the dialog. A fatal assertion inside check leaves only check, so EndDialog is
    // still reached and the test cannot hang on it. The flag catches a dialog that closes without
    // running the script.
    SkinnedDialog dlg;
    bool ran = false;
    dlg.Script = [&](SkinnedDialog& d) {
      d.UpdateWindow();
      platform::PumpPending();
      check(d);
      ran = true;
      d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ran);
  }
  // Takes one snapshot and reads all pixels from it, so the count describes a single moment. Each
  // comparison adds 0 or 1.
  static int CountPixels(HWND hwnd, COLORREF colour) {
    RECT r;
    GetClientRect(hwnd, &r);
    const WindowSnapshot shown(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += shown.AtClient(x, y) == colour;
    return n;
  }
  // A caption pixel on the test faces, whose red and blue are at most 120.
  static bool IsCaption(COLORREF c) {
    // CLR_INVALID has all bits set, so its channels would each read as 255 and pass for a bright
    // caption pixel; it is ruled out first. Edge pixels blended close to the face colour fall
    // below 140 and are not counted.
    return c != CLR_INVALID && GetRValue(c) > 140 && GetBValue(c) > 140 && GetGValue(c) > 140;
  }
  static int CountCaptionPixels(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    const WindowSnapshot shown(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += IsCaption(shown.AtClient(x, y));
    return n;
  }
  static SIZE ClientSize(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return SIZE{r.right, r.bottom};
  }

  platform::VirtualClock Clock{1000};
};

TEST_F(SkinDialogTest, TheGroundPictureIsStretchedOverTheWholeClientAreaInClassesZeroAndFour) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    UseDpi(dpi);
    WithDialog([&](SkinnedDialog& d) {
      const SIZE client = ClientSize(d);
      EXPECT_EQ(client.cx, dpi == 96 ? 420 : 840);
      // The seam of the two halves follows the client's middle.
      const WindowSnapshot shown(d);
      EXPECT_EQ(shown.AtClient(1, 1), kGroundLeft);
      // Samples two pixels either side of the middle: columns 208 and 212 at a width of 420, and
      // 418 and 422 at 840. A picture drawn unstretched at 192 DPI would leave its seam at column
      // 210 and fail here.
      EXPECT_EQ(shown.AtClient(client.cx / 2 - 2, client.cy / 2), kGroundLeft);
      EXPECT_EQ(shown.AtClient(client.cx / 2 + 2, client.cy / 2), kGroundRight);
      EXPECT_EQ(shown.AtClient(client.cx - 1, client.cy - 1), kGroundRight);
    });
  }
}

TEST_F(SkinDialogTest, TheCancelButtonTakesTheSizeAndFacesOfItsClass) {
  struct Case {
    int Dpi;
    SIZE Size;
  };
  for (const Case& c : {Case{96, {42, 22}}, Case{192, {78, 40}}}) {
    SCOPED_TRACE(c.Dpi);
    UseDpi(c.Dpi);
    WithDialog([&](SkinnedDialog& d) {
      HWND cancel = platform::test::FindChild(d, IDCANCEL);
      EXPECT_EQ(ClientSize(cancel).cx, c.Size.cx);
      EXPECT_EQ(ClientSize(cancel).cy, c.Size.cy);
      // All pixels must match, 42 * 22 = 924 or 78 * 40 = 3120, so a single caption pixel or an
      // uncovered edge would fail.
      EXPECT_EQ(CountPixels(cancel, kCancelUp), c.Size.cx * c.Size.cy) << "bitmap only, no caption";
      const POINT centre = platform::test::ClientPointOnScreen(cancel, POINT{c.Size.cx / 2, c.Size.cy / 2});
      platform::test::MouseDown(centre);
      platform::PumpPending();
      // Forces the repaint for the pressed state before the pixel is read.
      d.UpdateWindow();
      EXPECT_EQ(WindowSnapshot(cancel).AtClient(1, 1), kCancelDown);
      // Released off the button: no click.
      platform::test::MouseMoveTo(POINT{centre.x - 200, centre.y + 100});
      platform::test::MouseUp(POINT{centre.x - 200, centre.y + 100});
      platform::PumpPending();
    });
  }
}

TEST_F(SkinDialogTest, ATextButtonDrawsItsCaptionCentredOnOneLineOnTheFaceOfItsState) {
  WithDialog([&](SkinnedDialog& d) {
    HWND button = platform::test::FindChild(d, kTextButton);
    const SIZE size = ClientSize(button);
    const WindowSnapshot up(button);
    EXPECT_EQ(up.AtClient(0, 0), kUpFace);
    // The caption's pixels (grey on the face: red and blue well above the face's), within the
    // middle band of the button, left and right of its centre alike.
    int left = 0, right = 0, outside = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        if (!IsCaption(up.AtClient(x, y))) continue;
        // Rows in the top two or bottom two count as outside; a caption wrapped onto a second line
        // or set too high or low would reach them.
        if (y < 2 || y >= size.cy - 2) ++outside;
        (x < size.cx / 2 ? left : right)++;
      }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_EQ(outside, 0);
    // Glyphs are not symmetrical, so the halves may differ by less than a third of the total: 60
    // and 40 pass, as 20 < 33, while 70 and 30 fail, as 40 is not.
    EXPECT_LT(std::abs(left - right), (left + right) / 3) << "centred";

    platform::test::MouseDown(platform::test::ClientPointOnScreen(button, POINT{2, 2}));
    platform::PumpPending();
    d.UpdateWindow();
    EXPECT_EQ(WindowSnapshot(button).AtClient(0, 0), kDownFace);
    EXPECT_GT(CountCaptionPixels(button), 20);
    platform::test::MouseMoveTo(POINT{5, 5});
    platform::test::MouseUp(POINT{5, 5});
    platform::PumpPending();
  });
}

// A face is drawn over the item's rectangle wherever it stands in the context it is drawn into,
// not only when the item starts at 0, 0: its right and bottom are edges, not a width and height.
TEST_F(SkinDialogTest, AFaceCoversTheItemRectangleWhereverItStandsAndNothingElse) {
  WithDialog([&](SkinnedDialog& d) {
    constexpr int kWidth = 90, kHeight = 60;
    // One rectangle at the origin and three away from it. The second is 30 wide and 20 high; if
    // its right and bottom were taken as a size, the face would reach 70, 40 and the extra pixels
    // would be counted as wrong.
    const RECT cases[] = {{0, 0, 30, 20}, {20, 10, 50, 30}, {45, 35, 85, 55}, {5, 25, 40, 32}};
    for (const RECT& item : cases) {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap target;
      target.CreateCompatibleBitmap(&dc, kWidth, kHeight);
      CBitmap* old = dc.SelectObject(&target);
      dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(0, 0, 0));
      // The draw request is sent to the dialog by hand so that the test chooses the context and
      // rectangle. Zeroing the structure leaves itemState without the selected flag, hence the
      // unpressed colour is expected.
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = IDCANCEL;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = platform::test::FindChild(d, IDCANCEL);
      dis.hDC = dc.GetSafeHdc();
      dis.rcItem = item;
      ::SendMessage(d.m_hWnd, WM_DRAWITEM, IDCANCEL, reinterpret_cast<LPARAM>(&dis));
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = x >= item.left && x < item.right && y >= item.top && y < item.bottom;
          // Counts both kinds of error at once: a pixel inside without the face colour and a pixel
          // outside that has it.
          wrong += (dc.GetPixel(x, y) == kCancelUp) != inside;
        }
      EXPECT_EQ(wrong, 0) << "the face over (" << item.left << ", " << item.top << ", " << item.right << ", "
                          << item.bottom << ")";
      // The bitmap is destroyed before the context, being declared after it, so it must be
      // deselected first.
      dc.SelectObject(old);
    }
  });
}

TEST_F(SkinDialogTest, EachKindOfControlGetsTheColoursOfTheRow) {
  WithDialog([&](SkinnedDialog& d) {
    // One colour request and the answer it should get. A Text of CLR_INVALID leaves the text
    // colour unchecked, and a Brush of 1 is a marker, never used as a handle, for a brush that
    // belongs to the dialog.
    struct Case {
      const char* Name;
      UINT Message;
      int Control;
      COLORREF Text;
      bool Transparent;
      HBRUSH Brush;  // nullptr: the default answer
    };
    const HBRUSH nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    CDC probe;
    probe.CreateCompatibleDC(nullptr);
    // Asks the system's default handler for its list box brush, so the list box row is compared
    // with the real default answer and not with an assumed one.
    const HBRUSH defaultBrush = reinterpret_cast<HBRUSH>(
        DefWindowProcW(d, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(probe.m_hDC), 0));
    const Case cases[] = {
        {"static text", WM_CTLCOLORSTATIC, kTitle, look::kCaptionGrey, true, nullBrush},
        {"button", WM_CTLCOLORBTN, kTextButton, look::kCaptionGrey, true, nullBrush},
        {"read-only edit", WM_CTLCOLORSTATIC, kReadOnlyEdit, look::kCaptionGrey, true, nullBrush},
        {"the dialog", WM_CTLCOLORDLG, 0, look::kCaptionGrey, true, nullBrush},
        {"edit", WM_CTLCOLOREDIT, kEdit, look::kEditText, true, reinterpret_cast<HBRUSH>(1)},
        {"list box", WM_CTLCOLORLISTBOX, kEdit, CLR_INVALID, false, defaultBrush},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      // An unlikely colour is set first, so a handler that leaves the text colour alone cannot
      // pass by chance.
      dc.SetTextColor(RGB(1, 2, 3));
      // Control 0 stands for the dialog itself. The template has no list box, so that row sends
      // its message with the edit as the source.
      HWND from = c.Control ? platform::test::FindChild(d, c.Control) : d.m_hWnd;
      const auto brush = reinterpret_cast<HBRUSH>(
          SendMessageW(d, c.Message, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(from)));
      if (c.Brush == reinterpret_cast<HBRUSH>(1)) {
        // The row's own brush: an edit-ground brush of the dialog, not a stock one.
        EXPECT_NE(brush, nullptr);
        EXPECT_NE(brush, nullBrush);
        EXPECT_NE(brush, defaultBrush);
      } else {
        EXPECT_EQ(brush, c.Brush);
      }
      if (c.Text != CLR_INVALID) {
        EXPECT_EQ(dc.GetTextColor(), c.Text);
      }
      if (c.Transparent) {
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
      }
    }
  });
  EXPECT_TRUE(SkinnedDialog::IsEditKind(CTLCOLOR_EDIT));
  EXPECT_TRUE(SkinnedDialog::IsEditKind(CTLCOLOR_LISTBOX));
  EXPECT_FALSE(SkinnedDialog::IsEditKind(CTLCOLOR_STATIC));
}

TEST_F(SkinDialogTest, APressOnTheBodyDragsTheWindowAndAPressOnAButtonDoesNot) {
  WithDialog([&](SkinnedDialog& d) {
    const RECT before = platform::test::WindowRect(d);
    // This point is clear of the controls: at 96 DPI the edits end at row (100 + 12) * 13 / 8 =
    // 182.
    const POINT body = platform::test::ClientPointOnScreen(d, POINT{200, 200});
    // A body point answers as a title bar, which is what makes the default handling move the
    // window. The hit test takes screen coordinates, hence the conversion above.
    EXPECT_EQ(SendMessageW(d, WM_NCHITTEST, 0, MAKELPARAM(body.x, body.y)), HTCAPTION);
    platform::test::MouseDown(body);
    platform::test::MouseMoveTo(POINT{body.x + 30, body.y + 12});
    platform::test::MouseUp(POINT{body.x + 30, body.y + 12});
    platform::PumpPending();
    const RECT moved = platform::test::WindowRect(d);
    EXPECT_EQ(moved.left - before.left, 30);
    EXPECT_EQ(moved.top - before.top, 12);

    HWND button = platform::test::FindChild(d, kTextButton);
    const POINT onButton = platform::test::ClientPointOnScreen(button, POINT{3, 3});
    platform::test::MouseDown(onButton);
    platform::test::MouseMoveTo(POINT{onButton.x + 40, onButton.y + 40});
    platform::test::MouseUp(POINT{onButton.x + 40, onButton.y + 40});
    platform::PumpPending();
    // Compared with the place after the first drag, since the window has already moved by 30, 12.
    const RECT after = platform::test::WindowRect(d);
    EXPECT_EQ(after.left, moved.left);
    EXPECT_EQ(after.top, moved.top);
  });
}

// A window with a timer, as the main window is while one of its dialogs is open.
class TickingOwner : public CWnd {
 public:
  int Ticks = 0;
  // Counts the tick and still passes the message on, so the window otherwise behaves as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) ++Ticks;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(SkinDialogTest, TheOwnersTimersKeepRunningWhileTheDialogIsOpen) {
  platform::WindowClassInfo info;
  info.Name = L"SkinDialogOwner";
  platform::RegisterWindowClass(info);
  TickingOwner owner;
  ASSERT_TRUE(
      owner.CreateEx(0, L"SkinDialogOwner", L"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
  owner.SetTimer(10, 20, nullptr);
  SkinnedDialog dlg;
  dlg.Script = [&](SkinnedDialog& d) {
    // Ticks from before the dialog opened are left out; three more have to arrive while its script
    // is running.
    const int start = owner.Ticks;
    // The limit of 200 messages makes the test fail on the next check, instead of looping on, if
    // other messages keep coming but no ticks do.
    for (int i = 0; i < 200 && owner.Ticks < start + 3; ++i) platform::PumpMessage();
    EXPECT_GE(owner.Ticks, start + 3);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  owner.KillTimer(10);
  owner.DestroyWindow();
}

// The 4 is measured from the top edge and includes the frame line: row 0 is frame, rows 1 to 3 are
// strip, rows 4 to 8 are body and row 9 is frame again.
TEST_F(SkinDialogTest, TheTitledGroundHasItsStripBodyAndFrameLine) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 12, 10);
  CBitmap* old = dc.SelectObject(&bitmap);
  PaintTitledGround(dc, CRect(0, 0, 12, 10), 4);
  const char* expected[] = {
      "FFFFFFFFFFFF",  //
      "FTTTTTTTTTTF",  //
      "FTTTTTTTTTTF",  //
      "FTTTTTTTTTTF",  //
      "FBBBBBBBBBBF",  //
      "FBBBBBBBBBBF",  //
      "FBBBBBBBBBBF",  //
      "FBBBBBBBBBBF",  //
      "FBBBBBBBBBBF",  //
      "FFFFFFFFFFFF",  //
  };
  for (int y = 0; y < 10; ++y) {
    std::string row;
    for (int x = 0; x < 12; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      // Each pixel becomes a letter so that a failure prints the whole row; a colour outside the
      // three expected ones shows as a question mark.
      row += c == look::kFrameLine      ? 'F'
             : c == look::kTitleStrip   ? 'T'
             : c == look::kDialogGround ? 'B'
                                        : '?';
    }
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
  dc.SelectObject(old);
}

}  // namespace
