// GDI+ on a device context: splines through their points, alpha blending, smoothing, PNG
// images through streams, and the context's origin and clip.
#include "platform/gdiplus.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "pixel_fixture.h"
#include "platform/surface_dc.h"
#include "test_support/solid_png.h"

using namespace Gdiplus;

namespace {

TEST(Gdiplus, StartupHandsOutAToken) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  EXPECT_NE(token, 0u);
  GdiplusShutdown(token);
  // Without a place to put the token the startup has to fail, so there is no second shutdown.
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
}

TEST(Gdiplus, DrawCurvePassesThroughItsPoints) {
  PixelCanvas c(60, 40, kGround);
  const PointF points[] = {PointF(5, 30), PointF(30, 8), PointF(55, 30)};
  for (REAL tension : {0.5f, 1.0f}) {
    // The canvas serves both tensions. Without a fresh ground the ink of the first curve could
    // satisfy the checks for the second.
    RECT all{0, 0, 60, 40};
    HBRUSH ground = CreateSolidBrush(kGround);
    FillRect(c.Dc(), &all, ground);
    DeleteObject(ground);
    {
      Graphics g(c.Dc());
      g.SetSmoothingMode(SmoothingModeHighQuality);
      Pen pen(Color(255, 255, 255, 255), 2.0f);
      ASSERT_EQ(g.DrawCurve(&pen, points, 3, tension), Ok);
    }
    for (const PointF& p : points) {
      // Within a pixel of every point the curve has put ink.
      int best = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The pen is white on black, so the red channel alone tells how much ink a pixel got.
          // Taking the best of nine pixels allows for rounding and smoothing at the edge of the
          // line.
          best = std::max<int>(best, GetRValue(c.At(int(p.X) + dx, int(p.Y) + dy)));
        }
      }
      EXPECT_GT(best, 100) << "tension " << tension << " at " << p.X << "," << p.Y;
    }
    // (30, 30) lies on the straight line from the first point to the last, while the curve passes
    // x = 30 near y = 8.
    EXPECT_EQ(c.At(30, 30), kGround) << "the curve does not cut the chord";
  }
}

TEST(Gdiplus, DrawCurveWithFewerThanTwoPointsDrawsNothing) {
  PixelCanvas c(10, 10, kGround);
  Graphics g(c.Dc());
  Pen pen(Color(255, 255, 0, 0), 2.0f);
  PointF one(5, 5);
  // A single point is not an error: the call returns Ok and leaves every pixel alone.
  EXPECT_EQ(g.DrawCurve(&pen, &one, 1), Ok);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(c.At(x, y), kGround);
  }
}

TEST(Gdiplus, FillPolygonWithAlpha128BlendsHalf) {
  PixelCanvas c(20, 20, RGB(0, 0, 200));
  {
    Graphics g(c.Dc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    SolidBrush brush(Color(128, 255, 255, 255));
    const PointF square[] = {PointF(2, 2), PointF(17, 2), PointF(17, 17), PointF(2, 17)};
    ASSERT_EQ(g.FillPolygon(&brush, square, 4, FillModeAlternate), Ok);
  }
  COLORREF mid = c.At(10, 10);
  EXPECT_NEAR(GetRValue(mid), 128, 1);
  // Blue goes from 200 towards 255 by 128/255 of the way: 55 * 128 / 255 is 27, giving 227. Red
  // starts at 0 and ends at 128.
  EXPECT_NEAR(GetBValue(mid), 200 + (255 - 200) * 128 / 255, 1);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 200)) << "outside the polygon";
}

TEST(Gdiplus, AlternateFillLeavesTheInnerRingEmpty) {
  PixelCanvas c(30, 30, kGround);
  Graphics g(c.Dc());
  SolidBrush brush(Color(255, 255, 0, 0));
  // An outer square, then an inner one walked the same way: even-odd leaves a hole.
  const PointF rings[] = {PointF(0, 0),   PointF(29, 0),  PointF(29, 29), PointF(0, 29),  PointF(0, 0),
                          PointF(10, 10), PointF(19, 10), PointF(19, 19), PointF(10, 19), PointF(10, 10)};
  g.FillPolygon(&brush, rings, 10, FillModeAlternate);
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(c.At(15, 15), kGround);
  // Both rings run the same way, so the inner square is wound twice. Two is even, hence the hole
  // above, but not zero, so this mode fills it.
  g.FillPolygon(&brush, rings, 10, FillModeWinding);
  EXPECT_EQ(c.At(15, 15), RGB(255, 0, 0));
}

TEST(Gdiplus, SmoothingDecidesAntiAliasing) {
  auto greys = [](SmoothingMode mode) {
    PixelCanvas c(20, 20, kGround);
    Graphics g(c.Dc());
    g.SetSmoothingMode(mode);
    Pen pen(Color(255, 255, 255, 255), 1.0f);
    g.DrawLine(&pen, 1.0f, 1.0f, 18.0f, 12.0f);
    int partial = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        int v = GetRValue(c.At(x, y));
        // Only values strictly between black and white count. The line is sloped, so with
        // smoothing it must cover some pixels partly.
        partial += v > 0 && v < 255;
      }
    }
    return partial;
  };
  EXPECT_EQ(greys(SmoothingModeNone), 0);
  EXPECT_GT(greys(SmoothingModeAntiAlias), 0);
}

TEST(Gdiplus, GraphicsSharesTheContextsOriginAndClip) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  // The origin moves logical (0, 0) to surface (4, 4), while the clip is given in surface
  // coordinates.
  HDC dc = platform::CreateSurfaceDC(surface, POINT{4, 4}, std::vector<RECT>{RECT{4, 4, 8, 8}});
  {
    Graphics g(dc);
    SolidBrush brush(Color(255, 0, 255, 0));
    // With the origin added this spans 0 to 20 on the surface and would cover all of it, so only
    // the clip can keep (3, 3) and (8, 8) free of green.
    g.FillRectangle(&brush, -4.0f, -4.0f, 20.0f, 20.0f);
  }
  // A second context with no offset and a full clip lets the checks read by surface coordinates.
  HDC whole = platform::CreateSurfaceDC(surface, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, 10, 10}});
  EXPECT_EQ(GetPixel(whole, 4, 4), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(whole, 7, 7), RGB(0, 255, 0));
  EXPECT_NE(GetPixel(whole, 8, 8), RGB(0, 255, 0));
  EXPECT_NE(GetPixel(whole, 3, 3), RGB(0, 255, 0));
  DeleteDC(dc);
  DeleteDC(whole);
  cairo_surface_destroy(surface);
}

// Puts the bytes in a global block and returns a stream over it. The caller must release the
// stream; the block is passed back only so that a test can see when it is freed.
IStream* StreamOf(const std::vector<std::uint8_t>& bytes, HGLOBAL* block) {
  *block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(GlobalLock(*block)));
  GlobalUnlock(*block);
  IStream* stream = nullptr;
  // TRUE makes the stream own the block, which is freed with the last reference, so callers do not
  // free it themselves.
  EXPECT_EQ(CreateStreamOnHGlobal(*block, TRUE, &stream), S_OK);
  return stream;
}

TEST(Gdiplus, PngImageFromAStreamIsDrawnScaledWithAlpha) {
  HGLOBAL block = nullptr;
  IStream* stream = StreamOf(platform::test::SolidPng(2, 3, 0x80FF0000u), &block);
  // Made with new so that the test can destroy the image before its final check on the block.
  auto* image = new Image(stream);
  // The image holds its own reference to the stream, so this release does not free the block yet.
  stream->Release();
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), 2u);
  EXPECT_EQ(image->GetHeight(), 3u);
  EXPECT_NE(GlobalSize(block), 0u) << "the block lives as long as the image";

  PixelCanvas c(30, 30, RGB(0, 0, 0));
  {
    Graphics g(c.Dc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    // Drawn at (5, 6) and scaled to 22 x 18, the image covers x from 5 to 26 and y from 6 to 23.
    // The probes below sit just inside and just outside those limits.
    ASSERT_EQ(g.DrawImage(image, 5, 6, 22, 18), Ok);
  }
  EXPECT_NEAR(GetRValue(c.At(16, 15)), 128, 2) << "half-transparent red over black";
  EXPECT_EQ(c.At(4, 15), RGB(0, 0, 0));
  EXPECT_EQ(c.At(27, 15), RGB(0, 0, 0));
  EXPECT_NE(c.At(26, 23), RGB(0, 0, 0));
  EXPECT_EQ(c.At(26, 24), RGB(0, 0, 0));
  delete image;
  EXPECT_EQ(GlobalSize(block), 0u) << "the final release freed the block";
}

TEST(Gdiplus, AStreamWithoutAPngGivesAFailedImage) {
  HGLOBAL block = nullptr;
  IStream* stream = StreamOf(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, &block);
  Image image(stream);
  stream->Release();
  EXPECT_NE(image.GetLastStatus(), Ok);
  PixelCanvas c(4, 4, kGround);
  Graphics g(c.Dc());
  EXPECT_NE(g.DrawImage(&image, 0, 0, 4, 4), Ok);
  // A null stream is reported as a bad argument, not as an unreadable picture.
  Image none(nullptr);
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
}

TEST(Gdiplus, TruncatedPngIsRefusedCleanly) {
  std::vector<std::uint8_t> bytes = platform::test::SolidPng(8, 8, 0xFF00FF00u);
  // Half the data still begins with the PNG signature, so the refusal has to come from the missing
  // rest.
  bytes.resize(bytes.size() / 2);
  HGLOBAL block = nullptr;
  IStream* stream = StreamOf(bytes, &block);
  Image image(stream);
  stream->Release();
  EXPECT_EQ(image.GetLastStatus(), UnknownImageFormat);
}

}  // namespace
