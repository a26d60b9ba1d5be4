// Tests in the real window: the main window on a private Xvfb server against the simulated
// device over TCP, driven by xdotool. A double click on CH2's select button opens its rename
// dialog; the name typed there and OK clicked reach the device and the button. The rename dialog
// and the source dialog are saved as the X server shows them, at 96 and 192 DPI, in English and
// Chinese (shot_folder.h), and checked for what they show.
#include "app/main_window_faces.h"
#include "main_window_steps.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/x11_display.h"
#include "resources/resource_ids.h"
#include "shot_folder.h"
#include "shown_controls.h"
#include "test_support/control_readers.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the layer's names.
#include "xdotool_places.h"
#include "xdotool_runner.h"
#include "xvfb_display.h"

namespace main_window_test {
namespace {

// The main window on its own X server at a DPI, against the simulated device; the script's steps
// run one after the other, each on every tick until it returns true.
class ChannelNameXvfb : public MainWindowSteps {
 protected:
  void Run(int dpi, LANGID language, std::vector<Step> steps) {
    XvfbServer* server = nullptr;
    ASSERT_TRUE(UseXvfbDisplay({2600, 1600, dpi}, server));
    Server = server;
    RunSteps(language, std::move(steps));
    for (auto& run : Runs) {
      EXPECT_TRUE(run->Done());
      EXPECT_EQ(run->ExitCode(), 0);
    }
    Runs.clear();
    platform::SetDisplay(nullptr);
    Server = nullptr;
  }

  // Starts xdotool with the commands; true once the last one started has finished.
  void Xdo(const std::string& commands) {
    Runs.push_back(std::make_unique<XdoTool>(Server->Name(), commands));
  }
  bool XdoDone() const { return Runs.empty() || Runs.back()->Done(); }
  // Another program against the same display, after the xdotool commands before it.
  std::string Then(const std::string& command) const {
    return "&& DISPLAY=" + Server->Name() + " " + command;
  }
  // Steps: a double click on output's select button, and the wait for the dialog it opens.
  void OpenRename(std::vector<Step>& steps, int output) {
    steps.push_back([this, output] {
      Xdo("mousemove " + ScreenMiddle(Control(ChannelSelectIds[output])) +
          " sleep 0.3 click --repeat 2 --delay 80 1");
      return true;
    });
    steps.push_back([this] { return XdoDone() && DialogAbove() != nullptr; });
  }

  XvfbServer* Server = nullptr;
  std::vector<std::unique_ptr<XdoTool>> Runs;
};

TEST_F(ChannelNameXvfb, AChannelRenamedByDoubleClickTypingAndOkIsShownOnTheDevice) {
  if (!XvfbAndXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not available";
  CString caption, oldName;
  std::vector<Step> steps;
  OpenRename(steps, 1);
  steps.push_back([&] {
    HWND dialog = DialogAbove();
    oldName = platform::test::WindowText(::GetDlgItem(dialog, kOldChannelNameEditId));
    // A typed text takes the rest of its command line: the click is a second command.
    Xdo("type 'Door L' " + Then("xdotool sleep 0.3 mousemove " + ScreenMiddle(::GetDlgItem(dialog, IDOK)) +
                                " sleep 0.3 click 1"));
    return true;
  });
  steps.push_back([&] {
    if (!XdoDone() || DialogAbove() != nullptr || Sim->State().ChannelNames[1] != EntryOf("Door L"))
      return false;
    caption = ChannelButtonName(1);
    return true;
  });
  Run(96, kEnglish, std::move(steps));
  EXPECT_EQ(oldName, L"CH2");
  EXPECT_EQ(Final.ChannelNames[1], EntryOf("Door L"));
  EXPECT_EQ(caption, L"Door L");
  EXPECT_EQ(Model.CurrentChannel, 1) << "the double click's first click selected CH2";
}

TEST_F(ChannelNameXvfb, ScreenshotsOfTheRenameAndSourceDialogsAtClassesZeroAndFourInBothLanguages) {
  if (!XvfbAndXdotool() || std::system("command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb, xdotool or import is not there";
  const std::string dir = ShotFolder();
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {kEnglish, kChinese}) {
      const std::string suffix =
          std::string(language == kEnglish ? "en" : "zh") + "-" + std::to_string(dpi) + ".png";
      SCOPED_TRACE(suffix);
      std::wstring oldName, newName;
      int sourceShown = -2;
      std::vector<std::string> cut;
      std::vector<Step> steps;
      OpenRename(steps, 4);
      steps.push_back([&] {
        Xdo("type Centre " +
            Then("xdotool sleep 0.3 " + Then("import -window root -crop " + ScreenCrop(DialogAbove()) + " " +
                                             dir + "/rename-dialog-" + suffix)));
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone()) return false;
        HWND rename = DialogAbove();
        oldName = std::wstring(platform::test::WindowText(::GetDlgItem(rename, kOldChannelNameEditId)));
        newName = std::wstring(platform::test::WindowText(::GetDlgItem(rename, kNewChannelNameEditId)));
        for (const std::string& fault : ControlsCutOrOutside(rename))
          cut.push_back("rename dialog: " + fault);
        Xdo("key Escape");
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone() || DialogAbove() != nullptr) return false;
        Dlg->PostMessage(WM_COMMAND, MAKEWPARAM(kSourceButtonId, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Control(kSourceButtonId)));
        return true;
      });
      steps.push_back([&] {
        if (DialogAbove() == nullptr) return false;
        Xdo("sleep 0.5 " + Then("import -window root -crop " + ScreenCrop(DialogAbove()) + " " + dir +
                                "/source-dialog-" + suffix));
        return true;
      });
      steps.push_back([&] {
        if (!XdoDone()) return false;
        HWND source = DialogAbove();
        sourceShown = platform::test::ComboSelection(::GetDlgItem(source, kSlotComboId));
        for (const std::string& fault : ControlsCutOrOutside(source))
          cut.push_back("source dialog: " + fault);
        Xdo("key Escape");
        return true;
      });
      steps.push_back([&] { return XdoDone() && DialogAbove() == nullptr; });
      Run(dpi, language, std::move(steps));
      // What the pictures show: CH5's name and the name typed; the source in use selected.
      EXPECT_EQ(oldName, L"CH5");
      EXPECT_EQ(newName, L"Centre");
      EXPECT_EQ(sourceShown, Initial.InputSource - 1);
      for (const std::string& fault : cut) ADD_FAILURE() << fault;
      ResetLinkToLoadState();
    }
  }
}

}  // namespace
}  // namespace main_window_test
