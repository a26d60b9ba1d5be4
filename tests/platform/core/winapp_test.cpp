#include "platform/winapp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    Calls += "init;";
    CWinApp::InitInstance();
    return FALSE;
  }
  int ExitInstance() override {
    Calls += "exit;";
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
