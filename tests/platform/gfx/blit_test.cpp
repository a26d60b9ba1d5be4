// BitBlt copies pixels; StretchBlt scales by nearest neighbour.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "pixel_fixture.h"
#include "platform/surface_dc.h"

namespace {

constexpr COLORREF A = RGB(255, 0, 0), B = RGB(0, 255, 0), C = RGB(0, 0, 255), D = RGB(255, 255, 0);

void Paint2x2(const PixelCanvas& c) {
  SetPixel(c.Dc(), 0, 0, A);
  SetPixel(c.Dc(), 1, 0, B);
  SetPixel(c.Dc(), 0, 1, C);
  SetPixel(c.Dc(), 1, 1, D);
}

TEST(Blit, StretchTwoByTwoOntoFourByFourIsNearestNeighbour) {
  PixelCanvas src(2, 2, 0);
  Paint2x2(src);
  PixelCanvas dest(4, 4, RGB(9, 9, 9));
  SetStretchBltMode(dest.Dc(), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 4, 4, src.Dc(), 0, 0, 2, 2, SRCCOPY));
  const COLORREF expected[4][4] = {{A, A, B, B}, {A, A, B, B}, {C, C, D, D}, {C, C, D, D}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.At(x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(Blit, ShrinkPicksOneSourcePixelPerTarget) {
  PixelCanvas src(4, 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) SetPixel(src.Dc(), x, y, RGB(x * 10, y * 10, 0));
  }
  PixelCanvas dest(2, 2, 0);
  SetStretchBltMode(dest.Dc(), COLORONCOLOR);
  StretchBlt(dest.Dc(), 0, 0, 2, 2, src.Dc(), 0, 0, 4, 4, SRCCOPY);
  // Target pixel centres 0.5 and 1.5 map to source 1 and 3.
  EXPECT_EQ(dest.At(0, 0), RGB(10, 10, 0));
  EXPECT_EQ(dest.At(1, 1), RGB(30, 30, 0));
}

TEST(Blit, BitBltCopiesAtAnOffsetAndClipsAtTheEdges) {
  PixelCanvas src(2, 2, 0);
  Paint2x2(src);
  PixelCanvas dest(3, 3, RGB(9, 9, 9));
  ASSERT_TRUE(BitBlt(dest.Dc(), 1, 1, 2, 2, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dest.At(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dest.At(1, 1), A);
  EXPECT_EQ(dest.At(2, 2), D);
  ASSERT_TRUE(BitBlt(dest.Dc(), 2, 2, 2, 2, src.Dc(), 0, 0, SRCCOPY)) << "partly outside the target";
  EXPECT_EQ(dest.At(2, 2), A);
}

TEST(Blit, BitBltReadsBlackBeyondTheSourceAndCopiesWithinItOnAContextOfItsOwn) {
  PixelCanvas src(2, 2, 0);
  Paint2x2(src);
  PixelCanvas dest(4, 3, RGB(9, 9, 9));
  // Source columns -1..2 and rows 1..3: only (0, 1) and (1, 1) lie on the source.
  ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 3, src.Dc(), -1, 1, SRCCOPY));
  const COLORREF expected[3][4] = {{0, C, D, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(Blit, RefusesUnsupportedOperationsAndMirroring) {
  PixelCanvas src(2, 2, A);
  PixelCanvas dest(2, 2, B);
  EXPECT_FALSE(StretchBlt(dest.Dc(), 0, 0, -2, 2, src.Dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 2, 2, src.Dc(), 0, 0, 0x00EE0086));
  EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.At(0, 0), B);
}

TEST(Blit, CdcStretchesASelectedBitmap) {
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 1, 1));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap* old = mem.SelectObject(&picture);
  ASSERT_NE(old, nullptr);
  mem.SetPixel(0, 0, C);
  PixelCanvas dest(3, 2, 0);
  CDC target;
  target.Attach(dest.Dc());
  target.StretchBlt(0, 0, 3, 2, &mem, 0, 0, 1, 1, SRCCOPY);
  EXPECT_EQ(target.Detach(), dest.Dc());
  EXPECT_EQ(dest.Mask(C), "###\n###\n");
  mem.SelectObject(old);
}

}  // namespace

namespace {

TEST(Blit, AHugeTargetCostsOnlyItsVisiblePart) {
  PixelCanvas src(1, 1, A);
  PixelCanvas dest(3, 3, B);
  ASSERT_TRUE(
      StretchBlt(dest.Dc(), -1000000, -1000000, 2000000000, 2000000000, src.Dc(), 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(dest.Mask(A), "###\n###\n###\n");
}

TEST(Blit, ImpossibleBitmapSizesAreRefused) {
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 40000, 10), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, 0), nullptr);
  CBitmap bitmap;
  EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, 1 << 20, 1 << 20));
}

}  // namespace

namespace {

// The 32-bit pixels of a surface, row after row.
std::vector<std::uint32_t> RawPixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
  return out;
}

// A 4 x 3 source whose pixels are all different: 0xAARRGGBB with AA as given for the format.
cairo_surface_t* NumberedSource(cairo_format_t format, std::uint32_t top) {
  cairo_surface_t* surface = cairo_image_surface_create(format, 4, 3);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
          top | static_cast<std::uint32_t>(0x10 * (y + 1) + x);
  cairo_surface_mark_dirty(surface);
  return surface;
}

struct CopyCase {
  const char* Name;
  cairo_format_t Format;
  std::uint32_t SourceTop;  // the byte above red, green and blue in the source's pixels
  std::uint32_t CopiedTop;  // what the target's pixels hold there
};

// A copy between surfaces writes every pixel of the target's clip that lies on the source as the
// source holds it (a translucent premultiplied pixel unchanged, the unused byte of an opaque
// format as full alpha), black where the source ends, and nothing outside the clip.
TEST(Blit, BitBltWritesTheSourcesPixelsExactlyInsideEveryPartOfTheClip) {
  const CopyCase cases[] = {
      {"translucent ARGB32", CAIRO_FORMAT_ARGB32, 0x80000000u, 0x80000000u},
      {"opaque ARGB32", CAIRO_FORMAT_ARGB32, 0xFF000000u, 0xFF000000u},
      {"RGB24 with its unused byte set", CAIRO_FORMAT_RGB24, 0x12000000u, 0xFF000000u},
      {"RGB24 with its unused byte clear", CAIRO_FORMAT_RGB24, 0, 0xFF000000u},
  };
  for (const CopyCase& c : cases) {
    cairo_surface_t* source = NumberedSource(c.Format, c.SourceTop);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 4);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    HDC from = platform::CreateSurfaceDC(source, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, 4, 3}});
    // Origin (1, 0); two parts of the clip with a column between them left out.
    HDC to =
        platform::CreateSurfaceDC(target, POINT{1, 0}, std::vector<RECT>{RECT{0, 0, 2, 4}, RECT{3, 0, 6, 4}});
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // Target logical columns 0..4 (surface 1..5), rows 0..3 read source columns 1..5, rows 0..3.
    ASSERT_TRUE(BitBlt(to, 0, 0, 5, 4, from, 1, 0, SRCCOPY)) << c.Name;
    DeleteDC(to);
    DeleteDC(from);
    std::vector<std::uint32_t> expected(24, 0xFFFFFFFFu);
    for (int y = 0; y < 4; ++y) {
      for (int x = 1; x < 6; ++x) {
        if (x == 2) continue;  // between the clip's parts
        // Surface column x is logical column x - 1, which reads source column x.
        const int sx = x, sy = y;
        expected[y * 6 + x] =
            sx < 4 && sy < 3 ? c.CopiedTop | static_cast<std::uint32_t>(0x10 * (sy + 1) + sx) : 0xFF000000u;
      }
    }
    EXPECT_EQ(RawPixels(target), expected) << c.Name;
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
  }
}

// A stretched copy gives each target pixel the source pixel under its centre, rows stretched over
// several alike, inside every part of the target's clip and nowhere else.
TEST(Blit, StretchBltGivesEachPixelOfEveryPartOfTheClipTheSourcePixelUnderItsCentre) {
  constexpr int kSw = 3, kSh = 2, kW = 9, kH = 7;
  cairo_surface_t* source = NumberedSource(CAIRO_FORMAT_ARGB32, 0xFF000000u);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  HDC from = platform::CreateSurfaceDC(source, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, 4, 3}});
  HDC to = platform::CreateSurfaceDC(
      target, POINT{0, 0}, std::vector<RECT>{RECT{0, 0, kW, 3}, RECT{0, 4, 5, kH}, RECT{6, 4, kW, kH}});
  // Source columns 1..3 and rows 1..2 onto target columns 1..7 and rows 1..5.
  ASSERT_TRUE(StretchBlt(to, 1, 1, 7, 5, from, 1, 1, kSw, kSh, SRCCOPY));
  DeleteDC(to);
  DeleteDC(from);
  std::vector<std::uint32_t> expected(kW * kH, 0);
  for (int y = 1; y < 6; ++y) {
    for (int x = 1; x < 8; ++x) {
      const bool clipped = y == 3 || (y >= 4 && x == 5);
      const int sx = 1 + ((2 * (x - 1) + 1) * kSw) / (2 * 7), sy = 1 + ((2 * (y - 1) + 1) * kSh) / (2 * 5);
      if (!clipped) expected[y * kW + x] = 0xFF000000u | static_cast<std::uint32_t>(0x10 * (sy + 1) + sx);
    }
  }
  EXPECT_EQ(RawPixels(target), expected);
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
}

}  // namespace
