// BitBlt copies pixels; StretchBlt scales by nearest neighbour.
#include <gtest/gtest.h>

#include "pixel_fixture.h"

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
