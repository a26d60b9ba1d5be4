/*
 * Registers dialog templates under an id and a language, then looks them up again. The suite
 * set-up fills the registry once with one dialog in two languages and one in a single language,
 * and the tests share those entries. Lookups are made with a stated language or with the calling
 * thread's, so each test's tear-down resets that thread setting. The last test registers an id of
 * its own.
 */
#include "platform/dialog_template.h"

#include "platform/thread_language.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kBothLanguagesDialog = 60101;
constexpr UINT kChineseOnlyDialog = 60102;
constexpr UINT kMissingDialog = 60103;

// The caption also becomes the text of the single control, so a lookup can be checked for taking
// both from the same template.
platform::DialogTemplate MakeTemplate(UINT id, LANGID language, const wchar_t* caption) {
  platform::DialogTemplate t;
  t.Id = id;
  t.Language = language;
  t.Cx = 280;
  t.Cy = 150;
  t.Caption = caption;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  t.Items.push_back(
      {.Id = 1480, .ClassName = L"Static", .Text = caption, .X = 32, .Y = 31, .Cx = 86, .Cy = 12});
  return t;
}

class DialogTemplates : public ::testing::Test {
 protected:
  // Runs once for all tests of the suite; the two templates with one id differ by language and
  // must not replace each other.
  static void SetUpTestSuite() {
    platform::RegisterDialogTemplate(MakeTemplate(kBothLanguagesDialog, 1033, L"Highpass filter"));
    platform::RegisterDialogTemplate(MakeTemplate(kBothLanguagesDialog, 2052, L"高通滤波器"));
    platform::RegisterDialogTemplate(MakeTemplate(kChineseOnlyDialog, 2052, L"当前通道的名称"));
  }
  // The UI language belongs to the thread and would otherwise carry over into the next test.
  void TearDown() override { SetThreadUILanguage(0); }
};

}  // namespace

TEST_F(DialogTemplates, LookupGoesByLanguageThenEnglishThenTheOneThereIs) {
  struct Case {
    UINT Id;
    LANGID Language;
    const wchar_t* Caption;  // nullptr: no template
  };
  // The third row asks for 1041, which has no template, and gets the 1033 one. The fourth has no
  // 1033 template to fall back on, so the 2052 one is used.
  const Case cases[] = {
      {kBothLanguagesDialog, 1033, L"Highpass filter"},
      {kBothLanguagesDialog, 2052, L"高通滤波器"},
      {kBothLanguagesDialog, 1041, L"Highpass filter"},
      {kChineseOnlyDialog, 1033, L"当前通道的名称"},
      {kMissingDialog, 1033, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.Id << " language " << c.Language);
    const platform::DialogTemplate* t = platform::FindDialogTemplate(c.Id, c.Language);
    if (c.Caption == nullptr) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    // An ASSERT, as the lines below read through the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Caption, c.Caption);
    ASSERT_EQ(t->Items.size(), 1u);
    EXPECT_EQ(t->Items[0].Text, c.Caption) << "the controls come from the same language's template";
  }
}

TEST_F(DialogTemplates, LookupWithoutLanguageUsesTheCallingThreads) {
  SetThreadUILanguage(2052);
  const platform::DialogTemplate* t = platform::FindDialogTemplate(kBothLanguagesDialog);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Language, 2052);
  SetThreadUILanguage(1033);
  t = platform::FindDialogTemplate(kBothLanguagesDialog);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Language, 1033);
}

TEST_F(DialogTemplates, TheRegistryKeepsItsOwnCopy) {
  constexpr UINT kCopied = 60104;
  platform::DialogTemplate t = MakeTemplate(kCopied, 1033, L"Setup");
  platform::RegisterDialogTemplate(t);
  // Changes the caller's object after registering; the stored caption and its one control must
  // stay as they were.
  t.Caption = L"changed after registering";
  t.Items.clear();
  const platform::DialogTemplate* kept = platform::FindDialogTemplate(kCopied, 1033);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Caption, L"Setup");
  EXPECT_EQ(kept->Items.size(), 1u);
}
