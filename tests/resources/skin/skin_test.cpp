// The skin painter serves every picture the program loads, at the sizes its layout uses,
// through the platform's resource calls.
#include "skin/skin_painter.h"

#include "skin/skin_logo_art.h"
#include "skin/skin_table.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdiplus.h"
#include "platform/icon.h"
#include "platform/resource_stream.h"

#include <cairo.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace {

// Every bitmap id the program loads.
constexpr int kAllBitmaps[] = {
    151, 161, 165, 167, 168, 169, 171, 177, 191, 192, 193, 196, 197, 198, 199, 200, 204, 205, 206, 207, 208,
    209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 229, 238, 239, 240, 241, 242, 243, 244,
    245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 261, 263, 266, 267, 268, 273, 274, 275, 276,
    277, 282, 300, 301, 314, 317, 318, 319, 320, 321, 322, 323, 325, 326, 328, 329, 331, 332, 334, 335, 337,
    338, 340, 341, 343, 344, 346, 347, 349, 352, 353, 354, 355, 356, 357, 364, 365, 366, 367, 368, 372, 373,
    374, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403, 404, 417, 418,
    419, 426, 429, 430, 431, 432, 433, 434, 436, 437, 438, 439, 440, 441, 443, 444, 445, 447, 448, 449, 451,
    452, 453, 455, 457, 458, 459, 460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471, 472, 473, 474,
    475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 485, 486, 487, 501, 502, 503, 504, 507, 508, 511, 512,
    513, 515, 516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 531, 532, 534, 551,
    552, 553, 554, 555, 558, 559, 561, 565, 566, 567, 569, 570, 572, 573, 575, 598, 599, 600, 601, 602, 603,
    604, 605, 606, 609, 610, 613, 614, 626, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639,
    640, 643, 644, 645, 646, 647, 648, 649, 650, 651, 652, 653, 654, 655, 656, 657, 658, 660, 661, 662, 663,
    664, 666, 668, 669, 671, 673, 674, 675, 680, 681, 682, 683, 684, 685, 686, 687, 688, 689, 690, 691, 692,
    693, 694, 695, 696, 703, 704, 707, 711, 714, 716, 717, 718, 719, 720, 721, 722, 723, 724, 727, 728, 732,
    733, 734, 735, 745, 747, 748, 749, 750, 751, 299, 310,
    // The input-mixing dialog's sliders.
    311, 384, 385, 676, 386, 313, 381, 382, 678, 383, 312, 378, 379, 677, 380};

TEST(Skin, EveryBitmapTheProgramLoadsExists) {
  for (int id : kAllBitmaps) {
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.LoadBitmap(id)) << "bitmap " << id;
  }
  // An id outside the table must fail to load; otherwise the loop above would prove nothing about
  // the ids it lists.
  CBitmap none;
  EXPECT_FALSE(none.LoadBitmap(4242));
}

struct SizeCase {
  int Id;
  int W, H;
};

// Makes each SizeCase a test of its own, so one picture of the wrong size is reported without
// hiding the others.
class SkinSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SkinSizes, PictureHasTheSizeTheLayoutUses) {
  CBitmap bitmap;
  // Ends the test on a failed load, since GetBitmap needs a bitmap to describe.
  ASSERT_TRUE(bitmap.LoadBitmap(GetParam().Id));
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, GetParam().W) << GetParam().Id;
  EXPECT_EQ(bm.bmHeight, GetParam().H) << GetParam().Id;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SkinSizes,
    ::testing::Values(SizeCase{680, 1264, 674}, SizeCase{749, 2347, 1396}, SizeCase{555, 1264, 732},
                      SizeCase{752, 2347, 1523}, SizeCase{600, 2166, 1326}, SizeCase{750, 2347, 1450},
                      SizeCase{276, 42, 22}, SizeCase{401, 78, 40}, SizeCase{199, 88, 24},
                      SizeCase{193, 31, 22}, SizeCase{434, 54, 36}, SizeCase{682, 160, 24},
                      SizeCase{575, 223, 48}, SizeCase{515, 186, 48}, SizeCase{508, 143, 36},
                      SizeCase{240, 42, 16}, SizeCase{246, 14, 14}, SizeCase{530, 25, 25},
                      SizeCase{197, 40, 96}, SizeCase{218, 83, 200}, SizeCase{168, 32, 90},
                      SizeCase{745, 256, 62}, SizeCase{299, 420, 244}, SizeCase{310, 1236, 520},
                      SizeCase{325, 60, 22}, SizeCase{161, 10, 10}, SizeCase{368, 24, 24},
                      SizeCase{311, 60, 20}, SizeCase{386, 114, 36}, SizeCase{678, 100, 32},
                      SizeCase{312, 8, 16}, SizeCase{380, 16, 32}, SizeCase{379, 12, 24}));

// Every id of the table, at every class it lists, loads as a picture of its listed size.
TEST(Skin, EveryTableIdLoadsAtItsClassSize) {
  // Counts the pictures really loaded, so that a table full of skipped entries cannot pass
  // unnoticed.
  int checked = 0;
  for (const veltra::skin::Family& f : veltra::skin::BitmapFamilies()) {
    for (int c = 0; c < 5; ++c) {
      // A zero id means the family has no picture for this class.
      if (f.Ids[c] == 0) continue;
      // An id shared by classes has the size of the first class that lists it.
      const veltra::skin::Picture p = veltra::skin::FindBitmap(f.Ids[c]);
      // Compares addresses, not contents: the lookup must lead back to this very table entry. An
      // id listed by two different families would therefore fail for one of them.
      ASSERT_EQ(p.Family, &f) << f.Name << " " << f.Ids[c];
      // Skips the repeat of a shared id. If classes 1 and 2 list the same id, the lookup answers
      // class 1, so the size is checked at 1 and passed over at 2, where the listed size may
      // differ.
      if (p.DpiClass != c) continue;
      CBitmap bitmap;
      ASSERT_TRUE(bitmap.LoadBitmap(f.Ids[c])) << f.Name << " class " << c;
      BITMAP bm{};
      bitmap.GetBitmap(&bm);
      EXPECT_EQ(bm.bmWidth, f.Sizes[c].Width) << f.Name << " class " << c;
      EXPECT_EQ(bm.bmHeight, f.Sizes[c].Height) << f.Name << " class " << c;
      ++checked;
    }
  }
  // A lower bound, not an exact count: the table may hold more pictures than the list above. The
  // next line then makes sure that each id of the list belongs to some family.
  EXPECT_GE(checked, static_cast<int>(std::size(kAllBitmaps)));
  for (int id : kAllBitmaps) EXPECT_NE(veltra::skin::FindBitmap(id).Family, nullptr) << id;
  for (const veltra::skin::Family& f : veltra::skin::PngFamilies()) {
    for (int c = 0; c < 5; ++c) {
      // There is no skip for a zero id here, unlike for the bitmaps: a PNG family has to fill all
      // five classes.
      const std::vector<std::uint8_t>* png = veltra::skin::PaintPng(f.Ids[c]);
      ASSERT_NE(png, nullptr) << f.Ids[c];
      // A PNG file opens with an eight-byte signature, so a picture must be longer than that.
      EXPECT_GT(png->size(), 8u);
    }
  }
}

// Mean brightness from 0 to 255, as the three weights add up to 1. Alpha is left out, so a
// transparent pixel counts with whatever colour it stores. A pure red pixel gives 0.3 * 255 =
// 76.5. A missing picture gives -1, below what a real one can reach.
double MeanLuminance(int id) {
  const platform::ImageData* image = veltra::skin::PaintBitmap(id);
  if (!image) return -1;
  double sum = 0;
  for (std::uint32_t p : image->Pixels)
    sum += 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
  return sum / static_cast<double>(image->Pixels.size());
}

TEST(Skin, PicturesAreCachedAndEachStateReadsAsItself) {
  // Compares the returned pointers, not the pixels: the second call must hand back the same stored
  // image instead of painting a new one.
  EXPECT_EQ(veltra::skin::PaintBitmap(238), veltra::skin::PaintBitmap(238));
  struct Pair {
    int Brighter, Darker;
    const char* What;
  } pairs[] = {
      {238, 239, "a routed cell is lit"},           {177, 161, "an active band's lamp is lit"},
      {266, 267, "a bridged pair is lit"},          {248, 249, "an overlay that is on shows its hue"},
      {197, 196, "a fader is lit after its thumb"}, {313, 311, "a mixing slider is lit after its thumb"},
      {200, 199, "a pressed button is sunk"},       {274, 275, "the close button lights red when pressed"},
      {681, 682, "a selected channel stands out"},  {267, 551, "a disabled bridge is dimmer"},
  };
  // The margin of 2 keeps two nearly equal pictures from passing: with a darker mean of 40 the
  // brighter one must lie above 42. Picture 267 stands on both sides of the table, which puts 266,
  // 267 and 551 in falling order.
  for (const Pair& p : pairs) EXPECT_GT(MeanLuminance(p.Brighter), MeanLuminance(p.Darker) + 2) << p.What;
  // The twelve channel hues are twelve different colours.
  std::set<std::uint32_t> hues;
  for (int id : {248, 250, 251, 252, 253, 254, 255, 256, 440, 444, 448, 452}) {
    const platform::ImageData* image = veltra::skin::PaintBitmap(id);
    // Takes the middle pixel of the row-by-row array. In a picture of 42 by 16 that is row 8,
    // column 21, so index 8 * 42 + 21 = 357. Two channels with the same middle colour would leave
    // fewer than twelve entries in the set.
    hues.insert(image->Pixels[static_cast<size_t>(image->Height / 2) * image->Width + image->Width / 2]);
  }
  EXPECT_EQ(hues.size(), 12u);
}

TEST(Skin, DropButtonPngComesThroughTheResourceCalls) {
  // The type is part of the lookup: 697 is found as a PNG but not as a BMP, and 680, which is a
  // bitmap, is not found as a PNG.
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(697), L"PNG");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(697), L"BMP"), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(680), L"PNG"), nullptr);
  DWORD size = SizeofResource(nullptr, found);
  HGLOBAL loaded = LoadResource(nullptr, found);
  ASSERT_GT(size, 8u);
  // The stream is built on a global memory block, so the resource bytes are copied into one first.
  // The block is locked just for the copy and unlocked before the stream takes it over.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  auto* dst = static_cast<std::uint8_t*>(GlobalLock(block));
  auto* src = static_cast<const std::uint8_t*>(LockResource(loaded));
  std::copy(src, src + size, dst);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last release. Calling GlobalFree
  // here as well would free it twice.
  ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
  Gdiplus::Image image(stream);
  // Gives up the test's own reference while the image is still in use; the status and size read
  // afterwards must not depend on it.
  stream->Release();
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(image.GetWidth(), 22u);
  EXPECT_EQ(image.GetHeight(), 28u);
}

TEST(Skin, ApplicationIconDraws) {
  HICON icon = LoadIconResource(128);
  ASSERT_NE(icon, nullptr);
  // A second load must return the same handle, so the icon is shared and the test does not destroy
  // it.
  EXPECT_EQ(LoadIconResource(128), icon);
  EXPECT_EQ(LoadIconResource(129), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 20);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The icon covers pixels 2 to 17 both ways. The point (10, 10) lies inside and must be painted,
  // while (19, 19) lies outside and must keep the black of the new bitmap.
  ASSERT_TRUE(DrawIconEx(dc, 2, 2, icon, 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_NE(GetPixel(dc, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 19, 19), RGB(0, 0, 0));
  // The bitmap has to be out of the device context before it is deleted, so the old object goes
  // back in first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The picture drawn from the SVG source with librsvg, as the platform holds pictures:
// straight-alpha 0xAARRGGBB.
template <typename Draw>
std::vector<std::uint32_t> RenderedFromTheSvg(veltra::skin::Size size, Draw draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.Width, size.Height);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  // Cairo may still hold drawing back; the flush makes sure the pixel memory is complete before it
  // is read directly.
  cairo_surface_flush(s);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.Height; ++y) {
    // Rows are found by the stride, which may be larger than four bytes times the width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
    for (int x = 0; x < size.Width; ++x) {
      const std::uint32_t p = row[x], a = p >> 24;
      // Cairo stores colours multiplied by alpha, and this undoes it with rounding to nearest.
      // With a = 128 and c = 64 it gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives 0 instead of a
      // division by zero, and the result is capped at 255 so that it cannot spill into the next
      // channel.
      auto un = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
      pixels.push_back((a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF));
    }
  }
  // The pixel memory belongs to the surface, so it goes only after the copy is finished.
  cairo_surface_destroy(s);
  return pixels;
}

// The program paints the logo's pictures and the icon from pixels the build rendered: they
// are the SVG's rendering, pixel for pixel, at every size.
TEST(Skin, TheLogosPicturesAndTheIconAreTheSvgRenderedAtTheirSizes) {
  int checked = 0;
  for (const veltra::skin::Family& f : veltra::skin::BitmapFamilies()) {
    // Only the two logo looks are compared with the SVG; other families are passed over.
    if (f.Look != veltra::skin::Look::kLogo && f.Look != veltra::skin::Look::kStartLogo) continue;
    for (int c = 0; c < 5; ++c) {
      const platform::ImageData* image = veltra::skin::PaintBitmap(f.Ids[c]);
      ASSERT_NE(image, nullptr) << f.Ids[c];
      EXPECT_EQ(image->Pixels,
                RenderedFromTheSvg(
                    f.Sizes[c], [&](cairo_t* cr) { veltra::skin::RenderLogoPicture(cr, f, c, f.Sizes[c]); }))
          << f.Name << " class " << c;
      ++checked;
    }
  }
  // Guards the loop itself: if no family had a logo look, nothing would be compared and the test
  // would still pass.
  EXPECT_EQ(checked, 10);  // the main window's five logos and the start-up dialog's five
  const platform::ImageData* icon = veltra::skin::PaintIcon(veltra::skin::kIconId);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Pixels, RenderedFromTheSvg(veltra::skin::kIconSize, [](cairo_t* cr) {
              veltra::skin::RenderIcon(cr, veltra::skin::kIconSize);
            }));
}

}  // namespace
