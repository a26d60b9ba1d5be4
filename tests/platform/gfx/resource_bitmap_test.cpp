// Bitmaps loaded from the resource source: every load shows the picture, one picture is held once
// for all its loads, and a load drawn into is that bitmap's alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pixel_fixture.h"
#include "platform/gdiplus.h"
#include "platform/resource_images.h"

namespace {

constexpr int kOpaqueId = 301;
constexpr int kTranslucentId = 302;
// The same colour as the pixel word 0xFF2E965A in the pictures, which holds alpha, red, green and
// blue from the highest byte down.
constexpr COLORREF kPicture = RGB(0x2E, 0x96, 0x5A);
constexpr COLORREF kDrawn = RGB(250, 20, 10);

// Returns the one static object by reference, so each load gets the same address from the source
// and a test that changes the pixels must put them back.
platform::ImageData& OpaquePicture() {
  static platform::ImageData image{8, 6, std::vector<std::uint32_t>(8 * 6, 0xFF2E965Au)};
  return image;
}

// Half alpha on the left, opaque on the right.
platform::ImageData& TranslucentPicture() {
  static platform::ImageData image = [] {
    platform::ImageData i{8, 6, std::vector<std::uint32_t>(8 * 6, 0xFF2E965Au)};
    // Columns 0 to 3 of the six rows are overwritten, leaving 24 of the 48 pixels opaque.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x) i.Pixels[static_cast<size_t>(y) * 8 + x] = 0x80C86432u;
    return i;
  }();
  return image;
}

class ResourceBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { Install(); }
  // An empty source replaces the one installed here, so tests that run later do not load these
  // pictures.
  void TearDown() override { platform::SetResourceImageSource(platform::ResourceImageSource{}); }
  // Kept apart from SetUp so that a test can install the source again after it has changed a
  // picture.
  static void Install() {
    platform::SetResourceImageSource(platform::ResourceImageSource{[](int id) -> const platform::ImageData* {
                                                                     if (id == kOpaqueId)
                                                                       return &OpaquePicture();
                                                                     if (id == kTranslucentId)
                                                                       return &TranslucentPicture();
                                                                     // An id that is not one of the two has no picture.
                                                                     return nullptr;
                                                                   },
                                                                   nullptr, nullptr});
  }
};

// A memory context holding a bitmap loaded from the resources.
class Loaded {
 public:
  // The members are initialised in the order they are declared, Bitmap and then Dc, so both exist
  // when the body selects one into the other.
  explicit Loaded(int id) : Bitmap(LoadBitmapResource(id)), Dc(CreateCompatibleDC(nullptr)) {
    Old = SelectObject(Dc, Bitmap);
  }
  ~Loaded() {
    // The context gives the bitmap up first, so that DeleteObject can free it at once.
    SelectObject(Dc, Old);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
  }
  // How many pixels of the 8 x 6 picture have the colour.
  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) n += GetPixel(Dc, x, y) == colour;
    return n;
  }
  HBITMAP Bitmap;
  HDC Dc;
  HGDIOBJ Old;
};

TEST_F(ResourceBitmapTest, EveryLoadShowsThePictureTranslucentPixelsPremultiplied) {
  // The second round loads the pictures again after the bitmaps of the first have been deleted.
  for (int round = 0; round < 2; ++round) {
    Loaded opaque(kOpaqueId);
    ASSERT_NE(opaque.Bitmap, nullptr);
    EXPECT_EQ(opaque.Count(kPicture), 48);
    Loaded translucent(kTranslucentId);
    EXPECT_EQ(translucent.Count(kPicture), 24) << "the opaque half";
    // 0x80 alpha: each channel premultiplied to (c * 128 + 127) / 255, read back unpremultiplied.
    const COLORREF half = GetPixel(translucent.Dc, 1, 1);
    // Red 0xC8 is 200: (200 * 128 + 127) / 255 gives 100, and 100 * 255 / 128 is about 199. The
    // round trip loses a little, hence the tolerance of one.
    EXPECT_NEAR(GetRValue(half), 0xC8, 1);
    EXPECT_NEAR(GetGValue(half), 0x64, 1);
    EXPECT_NEAR(GetBValue(half), 0x32, 1);
  }
}

TEST_F(ResourceBitmapTest, ALoadDrawnIntoChangesAloneWhicheverWayItIsDrawn) {
  struct Way {
    // Used as the trace name, so that a failure says which way of drawing caused it.
    const char* Name;
    std::function<void(HDC)> Draw;
  };
  const Way kWays[] = {
      {"FillRect",
       [](HDC dc) {
         RECT r{0, 0, 8, 6};
         HBRUSH b = CreateSolidBrush(kDrawn);
         FillRect(dc, &r, b);
         DeleteObject(b);
       }},
      {"SetPixel", [](HDC dc) { SetPixel(dc, 3, 3, kDrawn); }},
      {"LineTo",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 1, kDrawn);
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 0, 2, nullptr);
         // LineTo leaves out its end point, so drawing to x = 8 colours columns 0 to 7, the whole
         // row.
         LineTo(dc, 8, 2);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"BitBlt onto it",
       [](HDC dc) {
         PixelCanvas red(8, 6, kDrawn);
         BitBlt(dc, 0, 0, 4, 4, red.Dc(), 0, 0, SRCCOPY);
       }},
      {"StretchBlt onto it",
       [](HDC dc) {
         PixelCanvas red(2, 2, kDrawn);
         StretchBlt(dc, 0, 0, 8, 6, red.Dc(), 0, 0, 2, 2, SRCCOPY);
       }},
      {"TextOut",
       [](HDC dc) {
         SetBkColor(dc, kDrawn);
         // In opaque mode the text's background is painted in the drawn colour too, so the change
         // does not depend on the shape of the glyph.
         SetBkMode(dc, OPAQUE);
         TextOutW(dc, 0, 0, L"x", 1);
       }},
      {"GDI+",
       [](HDC dc) {
         Gdiplus::Graphics graphics(dc);
         Gdiplus::SolidBrush brush(Gdiplus::Color(255, 250, 20, 10));
         const Gdiplus::PointF square[4] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}};
         graphics.FillPolygon(&brush, square, 4);
       }},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.Name);
    // Both loads exist before anything is drawn, so a picture they share has to be parted from the
    // one drawn into at that moment.
    Loaded first(kOpaqueId), drawn(kOpaqueId);
    way.Draw(drawn.Dc);
    // The ways cover different areas, so only a drop is asked for: SetPixel leaves 47 pixels of
    // the picture, LineTo 40, the 4 x 4 BitBlt 32 and FillRect none.
    EXPECT_LT(drawn.Count(kPicture), 48) << "the drawing shows in the bitmap drawn into";
    EXPECT_EQ(first.Count(kPicture), 48) << "a load made before";
    // This load would show the drawing if it had gone into the picture held for all loads.
    Loaded later(kOpaqueId);
    EXPECT_EQ(later.Count(kPicture), 48) << "a load made after";
    EXPECT_EQ(OpaquePicture().Pixels[3 * 8 + 3], 0xFF2E965Au) << "the source's picture";
  }
}

TEST_F(ResourceBitmapTest, ADrawnLoadStillShowsItsDrawingWhenCopiedElsewhere) {
  PixelCanvas target(8, 6, RGB(0, 0, 0));
  {
    Loaded drawn(kOpaqueId);
    SetPixel(drawn.Dc, 2, 1, kDrawn);
    // The copy has to read the drawn bitmap's own pixels, not the picture it was loaded from: (2,
    // 1) must carry the drawing and (5, 4) the untouched picture. The load is gone before the
    // target is checked.
    BitBlt(target.Dc(), 0, 0, 8, 6, drawn.Dc, 0, 0, SRCCOPY);
  }
  EXPECT_EQ(target.At(2, 1), kDrawn);
  EXPECT_EQ(target.At(5, 4), kPicture);
}

TEST_F(ResourceBitmapTest, ANewSourceGivesItsOwnPictureForTheSameImage) {
  { Loaded before(kTranslucentId); }
  // The same image object with other pixels, installed again: its loads show the new pixels.
  const platform::ImageData kept = TranslucentPicture();
  // The pixels change inside the same object, so its address cannot reveal the change. Installing
  // the source again is what makes later loads read it afresh.
  TranslucentPicture().Pixels.assign(48, 0xFF0000FFu);
  Install();
  {
    Loaded after(kTranslucentId);
    // 0xFF0000FF is opaque blue, so nothing is premultiplied away and all 48 pixels match exactly.
    EXPECT_EQ(after.Count(RGB(0, 0, 255)), 48);
  }
  // The picture is static and shared with the other tests, so its pixels are put back. The source
  // is then installed once more so that no blue copy stays in use.
  TranslucentPicture() = kept;
  Install();
}

}  // namespace
