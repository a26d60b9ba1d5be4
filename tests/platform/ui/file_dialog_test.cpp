// The file dialogs: the filter, the default extension, the overwrite question, open
// dialogs that take any name, the test reply, and the window in both languages.
#include "platform/filedialog.h"

#include "platform/cfile.h"
#include "platform/combobox.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "file_dialog_rules.h"
#include "platform/msgbox.h"
#include "platform/thread_language.h"
#include "test_support/control_readers.h"
#include "test_support/ui_test_replies.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;
using platform::test::FileDialogAnswer;
using platform::test::FileDialogRequest;
using platform::test::MessageBoxRequest;

TEST(FileDialogFilter, ParsesTheFrameworksFilterString) {
  // The pieces between the bars are read in pairs of description and pattern, and an empty piece
  // ends the list, so "ignored" after the double bar is not read. A description without a pattern
  // is dropped, and an empty or null filter gives an empty list.
  struct Case {
    const wchar_t* Filter;
    std::vector<std::pair<std::wstring, std::wstring>> Want;
  } cases[] = {
      {L"Text(*.txt)|*.txt|All(*.*)|*.*||", {{L"Text(*.txt)", L"*.txt"}, {L"All(*.*)", L"*.*"}}},
      {L"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||",
       {{L"文本文件(*.txt)", L"*.txt"}, {L"所有文件(*.*)", L"*.*"}}},
      {L"(*.img)|*.img|(*.*)|*.*||", {{L"(*.img)", L"*.img"}, {L"(*.*)", L"*.*"}}},
      {L"C source|*.c;*.h||ignored|*.x||", {{L"C source", L"*.c;*.h"}}},
      {L"no pattern", {}},
      {L"a|*.a|dangling", {{L"a", L"*.a"}}},
      {L"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    auto filters = platform::ui::ParseFilter(c.Filter);
    // The sizes must agree before the loop below indexes both lists. The null filter is named in
    // the message because it cannot be converted to text.
    ASSERT_EQ(filters.size(), c.Want.size()) << (c.Filter ? platform::ToUtf8(c.Filter) : "null");
    for (size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].Description, c.Want[i].first.c_str());
      EXPECT_EQ(filters[i].Pattern, c.Want[i].second.c_str());
    }
  }
}

TEST(FileDialogRules, TheExtensionAddedToATypedName) {
  // A typed extension is kept and nothing is added. Otherwise the first extension of the chosen
  // pattern wins, so "*.img;*.bin" gives "img", and "*.*" or an empty pattern falls back to the
  // default, with or without its leading dot. The dot in the folder "v1.0" does not count as an
  // extension of the name.
  struct Case {
    const wchar_t* Typed;
    const wchar_t* Pattern;
    const wchar_t* DefaultExtension;
    const wchar_t* Want;
  } cases[] = {
      {L"CarModel_Data", L"*.txt", L"txt", L"txt"},  {L"UserEq", L"*.c", L"txt", L"c"},
      {L"UserEq", L"*.*", L"txt", L"txt"},           {L"UserEq.txt", L"*.c", L"txt", L""},
      {L"firmware", L"*.img;*.bin", L"img", L"img"}, {L"system", L"", L".img", L"img"},
      {L"/tmp/v1.0/name", L"*.*", L"txt", L"txt"},   {L"name", L"*.*", L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ui::ExtensionToAdd(c.Typed, c.Pattern, c.DefaultExtension), c.Want)
        << platform::ToUtf8(c.Typed);
}

TEST(FileDialogRules, PatternsMatchWithoutCase) {
  // Patterns are separated by semicolons and one match is enough. A pattern must cover the whole
  // name, so "x.txt2" fails "*.txt"; a question mark stands for exactly one character; and "*.*"
  // also takes a name without a dot.
  struct Case {
    const wchar_t* Name;
    const wchar_t* Patterns;
    bool Match;
  } cases[] = {{L"system_QX7.img", L"*.img", true},
               {L"SYSTEM.IMG", L"*.img", true},
               {L"a.txt", L"*.img", false},
               {L"a.c", L"*.txt;*.c", true},
               {L"noext", L"*.*", true},
               {L"ab.c", L"?.c", false},
               {L"a.c", L"?.c", true},
               {L"x.txt2", L"*.txt", false}};
  for (const Case& c : cases)
    EXPECT_EQ(platform::ui::MatchesPattern(c.Name, c.Patterns), c.Match) << platform::ToUtf8(c.Name);
}

TEST(FileDialogRules, PathParts) {
  EXPECT_EQ(platform::ui::ResolveTyped(L"/home/u", L"UserEq"), L"/home/u/UserEq");
  // Backslashes are accepted as separators and ".." is resolved: from /home/u one step up gives
  // /home, and x/y.c is added to it. An absolute path, as in the next line, ignores the folder.
  EXPECT_EQ(platform::ui::ResolveTyped(L"/home/u", L"..\\x\\y.c"), L"/home/x/y.c");
  EXPECT_EQ(platform::ui::ResolveTyped(L"/home/u", L"/etc/a.txt"), L"/etc/a.txt");
  EXPECT_EQ(platform::ui::PathFolder(L"/home/u/UserEq.txt"), L"/home/u");
  EXPECT_EQ(platform::ui::PathFileName(L"/home/u/UserEq.txt"), L"UserEq.txt");
  EXPECT_EQ(platform::ui::PathExtension(L"/home/u/UserEq.txt"), L"txt");
  EXPECT_EQ(platform::ui::PathTitle(L"/home/u/UserEq.txt"), L"UserEq");
  // The folder of a file directly under the root is "/" itself, not an empty string.
  EXPECT_EQ(platform::ui::PathFolder(L"/a"), L"/");
}

// Each test works in a folder with one subfolder and three files of different extensions, so a
// filter has something to show and something to leave out.
class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempDir = fs::temp_directory_path() / ("ui_filedialog_test_" + std::to_string(::getpid()));
    fs::remove_all(TempDir);
    fs::create_directories(TempDir / "presets");
    std::ofstream(TempDir / "existing.txt") << "x";
    std::ofstream(TempDir / "system_QX7.img") << "x";
    std::ofstream(TempDir / "notes.md") << "x";
  }
  void TearDown() override {
    // Both replies are cleared because the tests install lambdas that refer to their own local
    // variables, which no longer exist by now.
    platform::test::SetFileDialogReply({});
    platform::test::SetMessageBoxReply({});
    SetThreadUILanguage(0);
    fs::remove_all(TempDir);
    UiTest::TearDown();
  }
  std::wstring Dir() const { return TempDir.wstring(); }
  // A save dialog of the preset file, starting in the test folder.
  void SaveSetup(CFileDialog& dialog) {
    // The structure keeps just the pointer, so the string behind it has to live until DoModal has
    // finished. InitialDir is a member for that reason; the temporary string that Dir returns
    // would be gone at once.
    dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
    dialog.m_ofn.lpstrTitle = L"Save";
  }
  fs::path TempDir;
  std::wstring InitialDir = TempDir.wstring();
};

TEST_F(FileDialogTest, ASaveAddsTheDefaultExtensionAndAsksBeforeOverwriting) {
  // Assigned here because TempDir gets its value in SetUp, after the fixture's members have been
  // initialised.
  InitialDir = Dir();
  struct Case {
    const char* Name;
    const wchar_t* Typed;
    int OverwriteAnswer;  // 0: no question expected
    INT_PTR Result;
    std::wstring Path;
  } cases[] = {
      {"new name", L"preset", 0, IDOK, Dir() + L"/preset.txt"},
      {"existing, Yes", L"existing", IDYES, IDOK, Dir() + L"/existing.txt"},
      {"existing, No", L"existing", IDNO, IDCANCEL, L""},
  };
  for (const Case& c : cases) {
    std::vector<FileDialogRequest> requests;
    // Answers in place of a user. The reply is asked again whenever the dialog would stay open,
    // with Attempt counting from 1, and cancelling from the second attempt on keeps a refused name
    // from being offered for ever.
    platform::test::SetFileDialogReply([&](const FileDialogRequest& r) -> std::optional<FileDialogAnswer> {
      requests.push_back(r);
      if (r.Attempt > 1) return FileDialogAnswer{IDCANCEL, L"", 1};
      return FileDialogAnswer{IDOK, c.Typed, 1};
    });
    std::vector<MessageBoxRequest> questions;
    // Records the question as well as answering it. In the first case no question may come up, so
    // its 0 is not meant to be used as an answer.
    platform::test::SetMessageBoxReply([&](const MessageBoxRequest& r) -> std::optional<int> {
      questions.push_back(r);
      return c.OverwriteAnswer;
    });
    CFileDialog dialog(FALSE, L"txt", L"CarModel_Data", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Text(*.txt)|*.txt|All(*.*)|*.*||", CWnd::FromHandle(Host));
    SaveSetup(dialog);
    EXPECT_EQ(dialog.DoModal(), c.Result) << c.Name;
    EXPECT_EQ(dialog.GetPathName(), c.Path.c_str()) << c.Name;
    // The checks below read the first request, which must show the dialog's settings as the caller
    // passed them; the later ones are repeats.
    ASSERT_FALSE(requests.empty());
    EXPECT_FALSE(requests[0].Open);
    EXPECT_EQ(requests[0].Title, L"Save");
    EXPECT_EQ(requests[0].FileName, L"CarModel_Data");
    EXPECT_EQ(requests[0].DefaultExtension, L"txt");
    EXPECT_EQ(requests[0].FilterText, L"Text(*.txt)|*.txt|All(*.*)|*.*||");
    EXPECT_EQ(requests[0].Filters.size(), 2u);
    EXPECT_EQ(requests[0].Folder, Dir().c_str());
    EXPECT_EQ(requests[0].Flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    if (c.OverwriteAnswer == 0) {
      EXPECT_TRUE(questions.empty()) << c.Name;
    } else {
      ASSERT_EQ(questions.size(), 1u) << c.Name;
      EXPECT_EQ(questions[0].Type, MB_YESNO | MB_ICONWARNING);
      EXPECT_NE(questions[0].Text.Find(L"existing.txt already exists"), -1) << c.Name;
    }
    // After No the dialog asks for a name again. The second attempt answers Cancel, which is why
    // this case ends with IDCANCEL and an empty path.
    if (c.OverwriteAnswer == IDNO) {
      EXPECT_EQ(requests.size(), 2u) << "No goes back to the dialog";
    }
  }
}

TEST_F(FileDialogTest, TheChosenFiltersExtensionWinsOverTheDefault) {
  InitialDir = Dir();
  platform::test::SetFileDialogReply([](const FileDialogRequest&) -> std::optional<FileDialogAnswer> {
    // The name is typed without an extension and the first filter, *.c, is chosen, so the result
    // is UserEq.c although the dialog's default extension is txt.
    return FileDialogAnswer{IDOK, L"UserEq", 1};
  });
  CFileDialog dialog(FALSE, L"txt", L"UserEq", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     L"文本文件(*.c)|*.c|所有文件(*.*)|*.*||", CWnd::FromHandle(Host));
  SaveSetup(dialog);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetFileName(), L"UserEq.c");
  EXPECT_EQ(dialog.GetFolderPath(), Dir().c_str());
  EXPECT_EQ(dialog.GetFileExt(), L"c");
  EXPECT_EQ(dialog.GetFileTitle(), L"UserEq");
}

TEST_F(FileDialogTest, AnOpenDialogTakesAMissingFileUnlessItMustExist) {
  InitialDir = Dir();
  // The last case types "system_QX7" without its extension: img has to be added before the file is
  // looked for, or the existing file would be reported as missing. The refused case shows a box
  // and then returns to the dialog, where the second attempt cancels.
  struct Case {
    const char* Name;
    DWORD Flags;
    const wchar_t* Typed;
    INT_PTR Result;
    bool Asked;
  } cases[] = {
      {"no options, missing", 0, L"missing.img", IDOK, false},
      {"no options, existing", 0, L"system_QX7.img", IDOK, false},
      {"must exist, missing", OFN_FILEMUSTEXIST, L"missing.img", IDCANCEL, true},
      {"must exist, existing", OFN_FILEMUSTEXIST, L"system_QX7", IDOK, false},
  };
  for (const Case& c : cases) {
    platform::test::SetFileDialogReply([&](const FileDialogRequest& r) -> std::optional<FileDialogAnswer> {
      if (r.Attempt > 1) return FileDialogAnswer{IDCANCEL, L"", 1};
      return FileDialogAnswer{IDOK, c.Typed, 1};
    });
    bool asked = false;
    platform::test::SetMessageBoxReply([&](const MessageBoxRequest&) -> std::optional<int> {
      asked = true;
      return IDOK;
    });
    CFileDialog dialog(TRUE, L"img", nullptr, c.Flags, L"(*.img)|*.img|(*.*)|*.*||", CWnd::FromHandle(Host));
    dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
    EXPECT_EQ(dialog.DoModal(), c.Result) << c.Name;
    EXPECT_EQ(asked, c.Asked) << c.Name;
    // After a cancel there is no chosen path, so the folder is compared for accepted names alone.
    if (c.Result == IDOK) {
      EXPECT_EQ(dialog.GetFolderPath(), Dir().c_str()) << c.Name;
    }
  }
}

TEST_F(FileDialogTest, TheWindowInBothLanguages) {
  struct Case {
    const char* Snapshot;
    LANGID Language;
    const wchar_t* OkCaption;
    const wchar_t* Filter;
    const wchar_t* Title;
  } cases[] = {
      {"file_dialog_en", 1033, L"Save", L"Text(*.txt)|*.txt|All(*.*)|*.*||", L"Save"},
      {"file_dialog_zh", 2052, L"保存", L"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||", L"保存"},
  };
  InitialDir = Dir();
  for (const Case& c : cases) {
    SetThreadUILanguage(c.Language);
    CString okCaption;
    CString title;
    // Has to be installed before DoModal, which does not return until the dialog closes. The
    // captions are read inside the callback because the window is gone afterwards.
    WhenBoxOpens([&](HWND box) {
      okCaption = platform::test::WindowText(platform::test::FindChild(box, IDOK));
      title = platform::test::WindowText(box);
      Snapshot(box, c.Snapshot);
      // Type a name over the default one and press Enter.
      platform::test::TypeText(L"my_preset");
      platform::test::PressKey(VK_RETURN);
    });
    CFileDialog dialog(FALSE, L"txt", L"CarModel_Data", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, c.Filter,
                       CWnd::FromHandle(Host));
    dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
    dialog.m_ofn.lpstrTitle = c.Title;
    EXPECT_EQ(dialog.DoModal(), IDOK) << c.Snapshot;
    // The typed name replaces CarModel_Data completely and still receives the default extension,
    // which shows that the name field starts with its text selected.
    EXPECT_EQ(dialog.GetPathName(), (Dir() + L"/my_preset.txt").c_str()) << c.Snapshot;
    EXPECT_EQ(okCaption, c.OkCaption);
    EXPECT_EQ(title, c.Title);
    Clock.Advance(1000);
  }
}

// The texts of the box's list as it shows them, then a double click on its last item.
std::vector<CString> ListThenOpenTheLast(HWND box) {
  HWND list = platform::test::FindChild(box, 1002);
  auto* listBox = static_cast<CListBox*>(CWnd::FromHandle(list));
  // The texts are copied before the double click, since that closes the dialog and the list with
  // it.
  const std::vector<CString> items = platform::test::ListBoxTexts(list);
  RECT item;
  // The position of the last item comes from the list box itself, so the click point does not
  // depend on the font or on the number of entries.
  listBox->GetItemRect(listBox->GetCount() - 1, &item);
  platform::test::DoubleClickWindow(list, POINT{item.left + 4, item.top + 3});
  return items;
}

TEST_F(FileDialogTest, TheListShowsFoldersAndMatchingFilesAndADoubleClickOpens) {
  InitialDir = Dir();
  std::vector<CString> items;
  WhenBoxOpens([&](HWND box) { items = ListThenOpenTheLast(box); });
  CFileDialog dialog(TRUE, L"img", nullptr, 0, L"(*.img)|*.img|(*.*)|*.*||", CWnd::FromHandle(Host));
  dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Folders come first, in brackets and starting with the parent, followed by the files that match
  // *.img; existing.txt and notes.md are left out. The last entry is therefore a file, and the
  // double click accepts it instead of changing folder.
  EXPECT_EQ(items, (std::vector<CString>{L"[..]", L"[presets]", L"system_QX7.img"}));
  EXPECT_EQ(dialog.GetFileName(), L"system_QX7.img");
  // The filter index counts from 1, so the first filter is 1 and not 0.
  EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
  EXPECT_EQ(CString(dialog.m_ofn.lpstrFile), dialog.GetPathName());
}

// Names in other languages and a name whose bytes are not UTF-8, in a folder of a Chinese name:
// the open and the save dialog list them all in the window, and the one chosen opens by its bytes.
TEST_F(FileDialogTest, NamesThatAreNotPlainAsciiAreListedAndOpenByTheirBytes) {
  const fs::path folder = TempDir / "\xE6\x96\x87\xE4\xBB\xB6";  // "文件"
  fs::create_directories(folder / "\xE9\x85\x8D\xE7\xBD\xAE");   // "配置"
  // The name made of 0xFF and 0xFE is not valid UTF-8, and neither is the .md name, which the
  // *.txt filter must leave out. Each file holds its own name in bytes, so reading it proves which
  // file was opened.
  for (const char* name : {"pr\xC3\xA9set.txt", "\xE6\x8A\xA5\xE5\x91\x8A.txt",
                           "\xE9\x85\x8D\xE7\xBD\xAE \xC3\xBC.txt", "\xFF\xFE.txt", "r\xE9glage.md"})
    std::ofstream(folder / name, std::ios::binary) << "held by " << name;
  InitialDir = Dir() + L"/\u6587\u4EF6";
  // A byte that is not part of valid UTF-8 appears as 0xDC00 plus its value: 0xFF becomes 0xDCFF
  // and 0xFE becomes 0xDCFE. The name made of them is listed last, which is why the double click
  // on the last item chooses it.
  const std::vector<CString> txtFiles = {L"[..]",
                                         L"[\u914D\u7F6E]",
                                         L"pr\u00E9set.txt",
                                         L"\u62A5\u544A.txt",
                                         L"\u914D\u7F6E \u00FC.txt",
                                         L"\xDCFF\xDCFE.txt"};
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "save");
    std::vector<CString> items;
    WhenBoxOpens([&](HWND box) { items = ListThenOpenTheLast(box); });
    // The flags are 0, so the save round does not ask about overwriting, although the name chosen
    // belongs to an existing file.
    CFileDialog dialog(open ? TRUE : FALSE, L"txt", nullptr, 0, L"Text(*.txt)|*.txt|All(*.*)|*.*||",
                       CWnd::FromHandle(Host));
    dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(items, txtFiles);
    EXPECT_EQ(dialog.GetFileName(), L"\xDCFF\xDCFE.txt");
    EXPECT_EQ(dialog.GetFolderPath(), InitialDir.c_str());
    // Opens the file by the path the dialog returned, so the wide name has to turn back into the
    // original two bytes for the file to be found.
    CFile file(dialog.GetPathName(), CFile::modeRead);
    std::string held(64, '\0');
    // Cuts the 64-byte buffer to the number of bytes actually read, so the comparison does not
    // include the zeros behind them.
    held.resize(file.Read(held.data(), static_cast<UINT>(held.size())));
    EXPECT_EQ(held, "held by \xFF\xFE.txt");
    Clock.Advance(1000);
  }
}

// Typed names take the dialog's rules whatever their letters: the default extension, and the
// question before a file is replaced, which names the file.
TEST_F(FileDialogTest, TypedNamesThatAreNotPlainAsciiTakeTheDialogsRules) {
  // These two files make the second and third cases ask before overwriting. Nothing is created for
  // the first case, so its name must pass without a question.
  std::ofstream(TempDir / "pr\xC3\xA9set.txt") << "x";
  std::ofstream(TempDir / "\xFF.txt") << "x";
  InitialDir = Dir();
  struct Case {
    const wchar_t* Typed;
    // The text looked for includes the added extension: the question must name the file that would
    // be replaced, not the name as typed.
    const wchar_t* Question;  // null: no question
    std::wstring Path;
  } cases[] = {
      {L"\u914D\u7F6E \u00FC", nullptr, Dir() + L"/\u914D\u7F6E \u00FC.txt"},
      {L"pr\u00E9set", L"pr\u00E9set.txt already exists", Dir() + L"/pr\u00E9set.txt"},
      {L"\xDCFF", L"\xDCFF.txt already exists", Dir() + L"/\xDCFF.txt"},
  };
  for (const Case& c : cases) {
    platform::test::SetFileDialogReply([&](const FileDialogRequest& r) -> std::optional<FileDialogAnswer> {
      // Yes should end the dialog at the first attempt. If it came back all the same, this Cancel
      // would end it and the IDOK check would fail.
      if (r.Attempt > 1) return FileDialogAnswer{IDCANCEL, L"", 1};
      return FileDialogAnswer{IDOK, c.Typed, 1};
    });
    std::vector<MessageBoxRequest> questions;
    platform::test::SetMessageBoxReply([&](const MessageBoxRequest& r) -> std::optional<int> {
      questions.push_back(r);
      return IDYES;
    });
    CFileDialog dialog(FALSE, L"txt", L"CarModel_Data", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Text(*.txt)|*.txt|All(*.*)|*.*||", CWnd::FromHandle(Host));
    SaveSetup(dialog);
    EXPECT_EQ(dialog.DoModal(), IDOK) << c.Path;
    EXPECT_EQ(dialog.GetPathName(), c.Path.c_str());
    if (c.Question == nullptr) {
      EXPECT_TRUE(questions.empty()) << c.Path;
    } else {
      ASSERT_EQ(questions.size(), 1u) << c.Path;
      EXPECT_NE(questions[0].Text.Find(c.Question), -1) << c.Path;
    }
  }
}

TEST_F(FileDialogTest, CancelAndEscReturnCancel) {
  InitialDir = Dir();
  // Both ways out have to give the same result: the Esc key, sent as a key press, and a click on
  // the Cancel button.
  for (bool useEsc : {false, true}) {
    WhenBoxOpens([&](HWND box) {
      if (useEsc) {
        platform::test::PressKey(VK_ESCAPE);
      } else {
        ClickButton(box, IDCANCEL);
      }
    });
    CFileDialog dialog(TRUE, L"txt", nullptr, 0, L"(*.txt)|*.txt|(*.*)|*.*||", CWnd::FromHandle(Host));
    dialog.m_ofn.lpstrInitialDir = InitialDir.c_str();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
    Clock.Advance(1000);
  }
}

// A dialog that closes itself by WM_CLOSE and then runs a file dialog, as the program's
// file dialog does for its actions: the posted Cancel ends the outer dialog while the file
// dialog runs.
class ClosingDialog : public CDialog {
 public:
  ClosingDialog() : CDialog(9302) {}
  // Starts as true, the opposite of what the test expects, so the check fails if the value is
  // never taken while the file dialog is open.
  bool OuterVisibleInFileDialog = true;
  // Starts as -1, which is neither IDOK nor IDCANCEL, so a file dialog that never ran cannot pass
  // for a cancelled one.
  INT_PTR FileResult = -1;
  bool HandlerFinished = false;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Everything except a click on button 1272 goes to the base class. That includes the Cancel
    // that follows from WM_CLOSE, and without this call the outer dialog would not end.
    if (LOWORD(wParam) != 1272 || HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    SendMessage(WM_CLOSE);
    // The main window is the owner, not this dialog, which is ending and is hidden while the file
    // dialog runs.
    CFileDialog open(TRUE, L"txt", nullptr, 0, L"(*.txt)|*.txt|(*.*)|*.*||", AfxGetMainWnd());
    FileResult = open.DoModal();
    // Reached after the file dialog has returned. The dialog object must still be valid here
    // although its window has already been told to close.
    HandlerFinished = true;
    return TRUE;
  }
};

TEST_F(FileDialogTest, ADialogThatClosedItselfEndsWhileItsActionsFileDialogRuns) {
  platform::DialogTemplate t;
  // The id matches the one ClosingDialog passes to its base class, and the template must be
  // registered before DoModal looks for it.
  t.Id = 9302;
  t.Language = 1033;
  t.Style = WS_POPUP | DS_SETFONT;
  t.Cx = 280;
  t.Cy = 150;
  t.FontName = L"MS Shell Dlg";
  t.FontSize = 8;
  platform::DialogItemTemplate button;
  button.Id = 1272;
  button.ClassName = L"Button";
  button.Text = L"加载电脑上场景";
  button.Style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  button.X = 38;
  button.Y = 81;
  button.Cx = 93;
  button.Cy = 14;
  t.Items.push_back(button);
  platform::RegisterDialogTemplate(t);
  // ClosingDialog takes the owner of its file dialog from AfxGetMainWnd, so a main window has to
  // be set before the dialog runs.
  platform::SetMainWnd(CWnd::FromHandle(Host));

  ClosingDialog outer;
  int opened = 0;
  WhenBoxOpens([&](HWND window) {
    // The callback runs for both windows. The first is the outer dialog, whose button starts the
    // action; the second is the file dialog opened from inside that click.
    if (++opened == 1) {
      ClickButton(window, 1272);
      return;
    }
    // The file dialog: by now the posted Cancel of the outer dialog has been handled.
    platform::test::PostToUiThread([&, window] {
      // Read from a task posted to the UI thread and not directly in the callback, so messages
      // already waiting are handled first. The file dialog is cancelled after the reading, because
      // closing it lets the outer handler run on.
      outer.OuterVisibleInFileDialog = platform::test::Visible(outer.GetSafeHwnd());
      ClickButton(window, IDCANCEL);
    });
  });
  // DoModal can return only after the click handler has finished, because the file dialog's loop
  // runs inside that handler. The checks below can therefore read the results without waiting.
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_TRUE(outer.HandlerFinished);
  EXPECT_EQ(outer.FileResult, IDCANCEL);
  EXPECT_FALSE(outer.OuterVisibleInFileDialog);
  EXPECT_EQ(opened, 2);
  // Clears the main window again so that it does not keep pointing at this test's host window
  // after the test.
  platform::SetMainWnd(nullptr);
}

}  // namespace
}  // namespace ui_test
