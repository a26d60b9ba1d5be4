/*
 * Looks up strings, dialog templates and a bitmap by id through the platform layer and compares
 * them with fixed values. String and template lookups also take a language id, and the tests ask
 * for 1033 and 2052. The last test converts the main dialog's size to pixels at five DPI values,
 * which ties the template to the pictures drawn behind it.
 */
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/resource_images.h"
#include "platform/strings.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

TEST(ProgramStrings, EveryIdReadsInBothLanguagesWithEnglishStandingInForMissingChinese) {
  struct Case {
    UINT Id;
    const wchar_t* English;
    const wchar_t* Chinese;
  };
  const Case cases[] = {
      {0xE000, L"Alert", L"提示"}, {101, L"About", L"关于"},      {123, L"  0°", L"正相"},
      {124, L" 180°", L"反相"},    {135, L"Invalid", L"Invalid"}, {245, L"USB", L"USB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(platform::FindString(c.Id, 1033), c.English);
    EXPECT_EQ(platform::FindString(c.Id, 2052), c.Chinese);
  }
}

TEST(ProgramDialogs, MainWindowIsACaptionlessPopupInDialogUnits) {
  for (LANGID language : {1033, 2052}) {
    SCOPED_TRACE(language);
    const platform::DialogTemplate* t = platform::FindDialogTemplate(102, language);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Cx, 722);
    EXPECT_EQ(t->Cy, 385);
    // Caption and border are in the mask but not in the expected value, so either one being set
    // fails.
    EXPECT_EQ(t->Style & (WS_POPUP | WS_CAPTION | WS_BORDER | WS_VISIBLE), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(t->FontName, L"MS Shell Dlg");
    EXPECT_EQ(t->FontSize, 9);
  }
}

TEST(ProgramImages, TheSkinPicturesComeWithTheResources) {
  const platform::ImageData* background = platform::FindBitmapResource(299);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Width, 420);
  EXPECT_EQ(background->Height, 244);
}

TEST(ProgramDialogs, MainWindowTemplateHasTheSizeOfItsSixChannelBackgroundAtEachDpiClass) {
  struct Case {
    int Dpi;
    LONG Width, Height;
  };
  const Case cases[] = {
      {96, 1264, 674}, {120, 1444, 866}, {144, 1805, 1059}, {168, 2166, 1203}, {192, 2347, 1396}};
  const platform::DialogTemplate* t = platform::FindDialogTemplate(102, 2052);
  ASSERT_NE(t, nullptr);
  for (const Case& c : cases) {
    // A dialog unit is a quarter of the font's base width and an eighth of its base height. At 96
    // DPI a base of 7 by 14 pixels fits: 722 * 7 / 4 = 1263.5 and 385 * 14 / 8 = 673.75, rounded
    // to 1264 and 674.
    RECT r = platform::DialogUnitsToPixels(RECT{0, 0, t->Cx, t->Cy}, t->FontSize, c.Dpi);
    EXPECT_EQ(r.right, c.Width) << c.Dpi;
    EXPECT_EQ(r.bottom, c.Height) << c.Dpi;
  }
}
