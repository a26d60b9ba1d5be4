/*
 * Checks that the application runner calls InitInstance and then ExitInstance on the live CWinApp
 * object, and returns -1 when there is none.
 */
#include "platform/winapp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    calls += "init;";
    CWinApp::InitInstance();
    return FALSE;
  }
  int ExitInstance() override {
    calls += "exit;";
    // The base part must be 0 for the expected 3, so the sum covers both codes.
    return CWinApp::ExitInstance() + 3;
  }
  std::string calls;
};

}  // namespace

TEST(WinApp, RunAppDrivesInitInstanceThenExitInstanceAndReturnsItsCode) {
  RecordingApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(platform::RunApp(), 3);
  EXPECT_EQ(app.calls, "init;exit;");
}

TEST(WinApp, WithoutAnApplicationObjectThereIsNothingToRun) {
  { RecordingApp gone; }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(platform::RunApp(), -1);
}
