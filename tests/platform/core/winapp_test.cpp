/*
 * Checks how an application object is found, run and named. Constructing a CWinApp makes it the
 * one AfxGetApp returns, and its destruction clears that again, so the tests keep their objects in
 * narrow scopes. RunApp and ApplicationTitle work on that current object. The desktop name, the
 * registered strings and the thread's language live outside it, so the title test depends on the
 * order in which it sets them.
 */
#include "platform/winapp.h"

#include "platform/display.h"
#include "platform/strings.h"
#include "platform/thread_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    Calls += "init;";
    CWinApp::InitInstance();
    // FALSE keeps the message loop from starting; ExitInstance is still called afterwards.
    return FALSE;
  }
  int ExitInstance() override {
    Calls += "exit;";
    // The added 3 shows that RunApp returns this override's result and not a fixed zero.
    return CWinApp::ExitInstance() + 3;
  }
  std::string Calls;
};

}  // namespace

TEST(WinApp, RunAppDrivesInitInstanceThenExitInstanceAndReturnsItsCode) {
  RecordingApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(platform::RunApp(), 3);
  EXPECT_EQ(app.Calls, "init;exit;");
}

TEST(WinApp, WithoutAnApplicationObjectThereIsNothingToRun) {
  { RecordingApp gone; }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(platform::RunApp(), -1);
}

TEST(WinApp, TheTitleIsTheApplicationsNameElseItsTitleStringInTheThreadsLanguageElseTheDesktopName) {
  platform::SetDesktopName(L"Desktop name");
  // This has to come before RegisterStrings, after which a title string would be found first.
  EXPECT_EQ(platform::ApplicationTitle(), L"Desktop name") << "no application object and no title string";
  static const platform::StringResource kTitles[] = {{AFX_IDS_APP_TITLE, 1033, L"Alert"},
                                                     {AFX_IDS_APP_TITLE, 2052, L"提示"}};
  platform::RegisterStrings(kTitles);
  struct Case {
    const wchar_t* AppName;
    LANGID Language;
    const wchar_t* Want;
  } cases[] = {
      {nullptr, 1033, L"Alert"},
      {nullptr, 2052, L"提示"},
      {L"", 2052, L"提示"},
      {L"Named", 2052, L"Named"},
  };
  for (const Case& c : cases) {
    CWinApp app(c.AppName);
    SetThreadUILanguage(c.Language);
    EXPECT_EQ(platform::ApplicationTitle(), c.Want) << c.Language;
  }
  SetThreadUILanguage(0);
  platform::SetDesktopName(L"");
}
