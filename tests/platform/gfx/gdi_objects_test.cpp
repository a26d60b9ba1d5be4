// GDI objects: handle checks, stock objects, descriptions, deferred deletion and the
// MFC-style owners.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/font.h"

namespace {

// A refused delete must leave these objects usable, because GetStockObject hands the same shared
// objects to every caller. The test therefore owns nothing and has nothing to clean up.
TEST(GdiObjects, StockObjectsCannotBeDeleted) {
  EXPECT_FALSE(DeleteObject(GetStockObject(NULL_BRUSH)));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(platform::KindOf(GetStockObject(WHITE_BRUSH)), platform::GdiKind::kBrush);
}

// Each call reports a dead handle with its own failure value: FALSE from the deletes, 0 from
// GetObject, nullptr from SelectObject and CLR_INVALID from SetTextColor.
TEST(GdiObjects, UnknownAndDeletedHandlesAreRefusedNotDereferenced) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  // In Win32 a null buffer asks for the size of the description, so a live brush would give a
  // non-zero answer. The 0 has to come from the handle.
  EXPECT_EQ(GetObject(brush, sizeof(LOGBRUSH), nullptr), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, brush), nullptr);
  DeleteDC(dc);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
}

// A handle is refused once deleted even while new objects and contexts of its kind are made
// straight after, none of which takes the deleted handle.
TEST(GdiObjects, ADeletedHandleStaysRefusedWhileNewOnesAreMade) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteObject(brush));
  ASSERT_TRUE(DeleteDC(dc));
  // The new objects stay alive until the end of the test, so the deleted handle is compared with
  // handles that are all in use together.
  std::vector<HBRUSH> brushes;
  std::vector<HDC> contexts;
  for (int i = 0; i < 16; ++i) {
    brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    contexts.push_back(CreateCompatibleDC(nullptr));
    EXPECT_NE(brushes.back(), brush);
    EXPECT_NE(contexts.back(), dc);
  }
  EXPECT_EQ(platform::KindOf(brush), platform::GdiKind::kNone);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  for (HBRUSH b : brushes) DeleteObject(b);
  for (HDC c : contexts) DeleteDC(c);
}

// However many objects and contexts come and go after it, a deleted handle stays refused: a fill
// with a deleted red brush draws nothing after 10,000 green ones were made and deleted, and a
// deleted context stays refused after as many contexts came and went.
TEST(GdiObjects, ADeletedHandleStaysRefusedAfterTenThousandOthersCameAndWent) {
  constexpr int kOthers = 10000;
  HDC canvas = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(canvas, 4, 4);
  HGDIOBJ old = SelectObject(canvas, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HDC deletedDc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteObject(red));
  ASSERT_TRUE(DeleteDC(deletedDc));
  // Each brush and context is deleted before the next is made, unlike in the test above. Freed
  // storage can thus be taken again on every round, which is where an old handle value could come
  // back.
  for (int i = 0; i < kOthers; ++i) {
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // A fatal assertion stops at the first handle that comes back instead of reporting up to
    // 10,000 failures.
    ASSERT_NE(green, red);
    ASSERT_TRUE(DeleteObject(green));
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, deletedDc);
    ASSERT_TRUE(DeleteDC(dc));
  }
  const RECT all{0, 0, 4, 4};
  EXPECT_EQ(FillRect(canvas, &all, red), 0) << "a fill with the deleted brush";
  // Nothing has been drawn on the bitmap, so it still reads black. Green here would mean that the
  // old handle had reached a later brush, red that the deleted brush was still in use.
  EXPECT_EQ(GetPixel(canvas, 2, 2), RGB(0, 0, 0)) << "what the fill with the deleted brush drew";
  EXPECT_EQ(platform::KindOf(red), platform::GdiKind::kNone);
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(SetTextColor(deletedDc, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteDC(deletedDc));
  // The bitmap leaves the context before it is deleted, so its deletion has no context to wait
  // for.
  SelectObject(canvas, old);
  DeleteObject(bitmap);
  DeleteDC(canvas);
}

TEST(GdiObjects, DescriptionsRoundTrip) {
  HBRUSH brush = CreateSolidBrush(RGB(45, 45, 48));
  LOGBRUSH lb{};
  // GetObject returns the number of bytes it wrote, so a full description gives exactly the size
  // of the structure.
  ASSERT_EQ(GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(45, 45, 48));
  DeleteObject(brush);

  HPEN pen = CreatePen(PS_SOLID, 0, RGB(9, 8, 7));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  // The width comes back as the 0 it was made with, not rounded up to the one pixel such a pen
  // draws.
  EXPECT_EQ(lp.lopnWidth.x, 0);
  DeleteObject(pen);

  // The CBitmap owns its handle and deletes it when the test ends, so there is no DeleteObject for
  // it, unlike the raw brush and pen above.
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 5));
  BITMAP bm{};
  ASSERT_TRUE(bitmap.GetBitmap(&bm));
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);

  LOGBRUSH small{};
  EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), 2, &small), 0) << "a short buffer is refused";
}

TEST(GdiObjects, FontKeepsItsLogFont) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"黑体"));
  LOGFONTW lf{};
  ASSERT_TRUE(font.GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_EQ(lf.lfPitchAndFamily, FF_SWISS);
  EXPECT_STREQ(lf.lfFaceName, L"黑体");
  // The sign has to survive the round trip: in a LOGFONT a positive height measures the cell and a
  // negative one the character, so -14 and 14 ask for different fonts.
  lf.lfHeight = -14;
  CFont copy;
  ASSERT_TRUE(copy.CreateFontIndirect(&lf));
  EXPECT_FALSE(copy.CreateFontIndirect(&lf)) << "a CFont holding a font does not take another";
  LOGFONTW back{};
  copy.GetLogFont(&back);
  EXPECT_EQ(back.lfHeight, -14);
}

TEST(GdiObjects, SelectReturnsThePreviousObject) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
  HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
  HGDIOBJ original = SelectObject(dc, a);
  // A new context starts with the stock white brush, so the first selection hands back a stock
  // object and not null.
  EXPECT_EQ(original, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, b), a);
  // Putting the original back returns b and leaves neither brush selected, so both deletes below
  // take effect at once.
  EXPECT_EQ(SelectObject(dc, original), b);
  DeleteObject(a);
  DeleteObject(b);
  DeleteDC(dc);
}

// A context holds one object of each kind: selecting one replaces only the object of its kind and
// hands that back.
TEST(GdiObjects, EachKindOfObjectTakesOnlyThePlaceOfItsKind) {
  using platform::GdiKind;
  LOGFONTW lf{};
  lf.lfHeight = -11;
  HGDIOBJ bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  HGDIOBJ brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
  HGDIOBJ font = CreateFontIndirectW(&lf);
  const std::pair<HGDIOBJ, GdiKind> objects[] = {
      {bitmap, GdiKind::kBitmap}, {brush, GdiKind::kBrush}, {pen, GdiKind::kPen}, {font, GdiKind::kFont}};
  const GdiKind kinds[] = {GdiKind::kBitmap, GdiKind::kBrush, GdiKind::kPen, GdiKind::kFont};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& [object, kind] : objects) {
    EXPECT_EQ(platform::KindOf(object), kind);
    // The snapshot is taken before each selection, so the check afterwards can tell the one slot
    // that should change from the three that should not.
    std::map<GdiKind, HGDIOBJ> before;
    for (GdiKind k : kinds) before[k] = GetCurrentObject(dc, k);
    HGDIOBJ previous = SelectObject(dc, object);
    EXPECT_EQ(previous, before[kind]);
    // For the pen, for example, the pen slot must now hold the new object while the bitmap, brush
    // and font slots equal their snapshot.
    for (GdiKind k : kinds) EXPECT_EQ(GetCurrentObject(dc, k), k == kind ? object : before[k]);
    // Selecting the previous object back returns the one under test and resets the context, so
    // each pass starts from the same four objects and none is still selected when it is deleted
    // below.
    EXPECT_EQ(SelectObject(dc, previous), object);
  }
  DeleteDC(dc);
  for (const auto& [object, kind] : objects) {
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(platform::KindOf(object), GdiKind::kNone);
  }
}

// A thread that used a context or an object refuses it as soon as another thread has deleted it,
// and takes a new one made where the old one was.
TEST(GdiObjects, AHandleDeletedOnAnotherThreadIsRefusedAtOnce) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH lb{};
  // Both handles are used on this thread before the other thread deletes them. Anything this
  // thread remembered from a successful lookup is then out of date when the same calls are
  // repeated below.
  ASSERT_NE(SetTextColor(dc, RGB(4, 5, 6)), CLR_INVALID);
  ASSERT_EQ(GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  // The join makes the deletion happen before the checks that follow, so the test has no race of
  // its own and a refusal is due on the very next call.
  std::thread([&] {
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(brush));
  }).join();
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), CLR_INVALID);
  EXPECT_EQ(GetObject(brush, sizeof(lb), &lb), 0);
  EXPECT_EQ(platform::KindOf(brush), platform::GdiKind::kNone);
  // New handles, made on the other thread, are taken here (they may sit where the old ones were).
  HDC again = nullptr;
  HBRUSH other = nullptr;
  std::thread([&] {
    again = CreateCompatibleDC(nullptr);
    other = CreateSolidBrush(RGB(7, 8, 9));
  }).join();
  // SetTextColor returns the colour it replaces. Black is the colour of a new context; RGB(4, 5,
  // 6) would mean that the state of the deleted context had carried over.
  EXPECT_EQ(SetTextColor(again, RGB(4, 5, 6)), RGB(0, 0, 0));
  ASSERT_EQ(GetObject(other, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, RGB(7, 8, 9));
  DeleteObject(other);
  DeleteDC(again);
}

// Threads that make memory contexts and draw at once, as the link threads do when they show their
// boxes, each into its own bitmap with the stock objects and brushes of their own: every thread's
// pixels are its own, and the objects they shared stay whole (a ThreadSanitizer build checks that
// they share them without a race).
TEST(GdiObjects, ThreadsMakingContextsAndDrawingAtOnceEachGetTheirOwnPixels) {
  constexpr int kThreads = 3;
  constexpr int kRounds = 200;
  // The count is taken before any thread starts and compared after all have been joined, so the
  // brushes made in between must all be gone: 3 threads times 200 rounds, 600 in all.
  const int liveBrushes = platform::LiveObjectCount(platform::GdiKind::kBrush);
  // One counter per thread, sized before the threads start so that the vector never reallocates.
  // Each thread writes only its own element, and the totals are read after the joins, so no lock
  // is needed.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &wrong] {
      // Threads 0, 1 and 2 get (40, 200, 90), (100, 140, 90) and (160, 80, 90), so a pixel from
      // another thread shows as a wrong colour. The formula has room for t up to 3; at 4 the green
      // value would be negative.
      const COLORREF own = RGB(40 + 60 * t, 200 - 60 * t, 90);
      for (int round = 0; round < kRounds; ++round) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 24, 12);
        HBRUSH brush = CreateSolidBrush(own);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        const RECT left{0, 0, 12, 12};
        const RECT right{12, 0, 24, 12};
        FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(dc, &right, brush);
        // The black pen draws the border and the white brush fills the inside, which is why (2, 5)
        // on the left edge must be black and (5, 5) must be white.
        Rectangle(dc, 2, 2, 10, 10);
        // With a transparent background the text leaves the brush colour around its glyph, and the
        // far corner (23, 11) is read to check that colour.
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 12, 0, L"x", 1);
        // Each mismatch adds one to the thread's counter, as does each failed delete below. The
        // main thread then does all the reporting.
        wrong[t] += GetPixel(dc, 0, 0) != RGB(255, 255, 255);
        wrong[t] += GetPixel(dc, 2, 5) != RGB(0, 0, 0);
        wrong[t] += GetPixel(dc, 5, 5) != RGB(255, 255, 255);
        wrong[t] += GetPixel(dc, 23, 11) != own;
        // The original objects go back before the deletes, so that the bitmap is no longer
        // selected. The thread's own brush was only passed to FillRect and never selected.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldBitmap);
        wrong[t] += !DeleteObject(brush);
        wrong[t] += !DeleteObject(bitmap);
        wrong[t] += !DeleteDC(dc);
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBrush), liveBrushes);
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "the shared stock brush stays stock";
  EXPECT_EQ(platform::KindOf(GetStockObject(DEFAULT_GUI_FONT)), platform::GdiKind::kFont);
}

TEST(GdiObjects, MemoryContextStartsWithOnePixelBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObject(GetCurrentObject(dc, platform::GdiKind::kBitmap), sizeof(bm), &bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  DeleteDC(dc);
}

TEST(GdiObjects, BitmapGoesIntoOneContextAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
  HGDIOBJ old = SelectObject(first, bitmap);
  ASSERT_NE(old, nullptr);
  // A refused selection returns nullptr and leaves the bitmap with the first context.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  SelectObject(first, old);
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again once the first context let it go";
  // The second context is deleted with the bitmap still in it, and deleting the bitmap afterwards
  // must still succeed.
  DeleteDC(first);
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, DeletingASelectedObjectWaitsForTheContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  SelectObject(dc, brush);
  // The delete succeeds although the brush is selected: the handle dies now, the brush itself only
  // when the context lets go of it.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(platform::KindOf(brush), platform::GdiKind::kNone) << "the handle is gone for everyone else";
  // The context still draws with it until it is replaced.
  ASSERT_TRUE(Rectangle(dc, 0, 0, 4, 4));
  // The pen outlines the 4 x 4 rectangle along its edges, so (1, 1) is inside and shows the brush.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(10, 20, 30));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Here the context is not given another bitmap first; DeleteDC is what ends the use of the
  // deleted one.
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(dc);
}

TEST(GdiObjects, TemporaryWrappersDoNotOwnTheirHandle) {
  HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
  CBrush* wrapper = CBrush::FromHandle(brush);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(static_cast<HBRUSH>(*wrapper), brush);
  // While the handle lives, a second lookup gives the same wrapper, so callers may compare the
  // pointers. As in MFC the wrapper is not the caller's to delete.
  EXPECT_EQ(CBrush::FromHandle(brush), wrapper);
  EXPECT_TRUE(DeleteObject(brush));
  // Once the handle is gone the lookup gives null, and the pointer obtained earlier must not be
  // used any more.
  EXPECT_EQ(CBrush::FromHandle(brush), nullptr);
}

TEST(GdiObjects, OwnersDeleteTheirObject) {
  HGDIOBJ handle;
  {
    CBrush brush(RGB(3, 3, 3));
    // The raw handle is copied out so that it can still be asked about after the owner's
    // destructor has run.
    handle = brush.m_hObject;
    EXPECT_EQ(platform::KindOf(handle), platform::GdiKind::kBrush);
  }
  EXPECT_EQ(platform::KindOf(handle), platform::GdiKind::kNone);
}

}  // namespace

namespace {

TEST(GdiObjects, TheLiveCountFollowsCreationAndDeletionAndLeavesStockObjectsOut) {
  // Other objects may be alive already, so the test compares with these starting counts and not
  // with fixed numbers.
  const int bitmaps = platform::LiveObjectCount(platform::GdiKind::kBitmap);
  const int brushes = platform::LiveObjectCount(platform::GdiKind::kBrush);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The context was made after the starting count, yet the one-pixel bitmap it begins with adds
  // nothing: the count rises by exactly one.
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBitmap), bitmaps + 1);
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBrush), brushes + 1);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBitmap), bitmaps) << "deleted while selected";
  SelectObject(dc, previous);
  // The count fell when the handle was deleted, so the context letting go of the bitmap must not
  // lower it a second time.
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBitmap), bitmaps);
  DeleteObject(brush);
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBrush), brushes);
  GetStockObject(WHITE_BRUSH);
  EXPECT_EQ(platform::LiveObjectCount(platform::GdiKind::kBrush), brushes) << "stock objects are not counted";
  DeleteDC(dc);
}

}  // namespace
