// The setup dialog on its own, with a main window that records what it is sent: the level by key,
// wheel and typed text, the language file of the next start, the action buttons and which of them
// close the dialog, the no-signal mute switch that follows the device, and its sizes by DPI class.
#include "controls/mycombobox.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/thread_language.h"
#include "presets/dialogsetup.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

namespace presets_test {
namespace {

constexpr UINT kRestartString = 158;
constexpr UINT kFactoryResetQuestion = 210;

// The application's main window as the dialog sees it.
class Receiver : public CWnd {
 public:
  // Levels as they arrive, counted in dB below zero: 1 is what the box shows as "-1dB". The list
  // grows over several dialogs until a test clears it.
  std::vector<int> Levels;
  std::vector<int> Actions;
  // Whether the setup dialog was still shown when an action arrived.
  std::vector<bool> DialogShownAtAction;
  // Set by Run once the dialog has its window; OnAction needs it to tell whether the dialog was
  // still on the screen.
  HWND Dialog = nullptr;

 protected:
  afx_msg LRESULT OnLevel(WPARAM level, LPARAM) {
    Levels.push_back(static_cast<int>(level));
    return 0;
  }
  afx_msg LRESULT OnAction(WPARAM action, LPARAM) {
    Actions.push_back(static_cast<int>(action));
    // Read at the moment of arrival, because after DoModal has returned the dialog is gone in
    // either case and the order could no longer be told.
    DialogShownAtAction.push_back(platform::test::Visible(Dialog));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Receiver, CWnd)
ON_MESSAGE(WM_HILEVEL_MIX_VOLUME, &Receiver::OnLevel)
ON_MESSAGE(WM_SETUP_ACTION, &Receiver::OnAction)
END_MESSAGE_MAP()

class SetupDialogTest : public PresetsTest {
 protected:
  // The base runs first because it makes Folder, in which both drives are then placed. Main2 takes
  // over from the base's Main as the program's main window, so what the dialog sends arrives at a
  // window that records it. Mapping C: and D: into the temp folder keeps the language file of
  // these tests off the real drives.
  void SetUp() override {
    PresetsTest::SetUp();
    ASSERT_TRUE(Main2.CreateEx(0, L"PresetsTestMain", L"main", WS_POPUP | WS_VISIBLE,
                               RECT{100, 100, 900, 700}, nullptr, 0));
    platform::SetMainWnd(&Main2);
    DriveC = Folder / "c";
    DriveD = Folder / "d";
    std::filesystem::create_directories(DriveC);
    std::filesystem::create_directories(DriveD);
    platform::SetDriveFolder(L'C', DriveC);
    platform::SetDriveFolder(L'D', DriveD);
    ScreenDpiX = 96;
    UiLanguageChoice = LanguageChoice::kAutomatic;
  }
  // The drives, the DPI and the language choice are globals that would leak into the next test.
  // They are put back before the base removes the folder the drives point to.
  void TearDown() override {
    platform::RestoreDefaultDriveFolders();
    platform::SetDpiSetting(96);
    ScreenDpiX = 0;
    UiLanguageChoice = LanguageChoice::kAutomatic;
    PresetsTest::TearDown();
  }

  // Runs the dialog at `level`; `script` runs inside its loop once it is shown. Returns what
  // DoModal returned: IDCANCEL when the dialog closed itself (or Esc or Cancel closed it),
  // IDABORT when it was still open after the script.
  INT_PTR Run(int level, const std::function<void(CDialogSetup&, HWND)>& script) {
    CDialogSetup dlg(level);
    // The script is posted before DoModal is called, and DoModal's own message loop then runs it,
    // when m_hWnd is already valid. The lambda can hold dlg and script by reference because both
    // outlive the DoModal call below.
    platform::test::PostToUiThread([&] {
      Main2.Dialog = dlg.m_hWnd;
      dlg.UpdateWindow();
      platform::PumpPending();
      script(dlg, dlg.m_hWnd);
      platform::PumpPending();
      // Taken before EndDialog, since ending the dialog with the focus in the level box adds one
      // more level to Main2.Levels.
      LevelsWhileOpen = Main2.Levels;
      // A dialog the script has already closed is left alone, so that its own IDCANCEL comes
      // through. IDABORT therefore proves that nothing in the script closed it.
      if (platform::test::Visible(dlg.m_hWnd)) dlg.EndDialog(IDABORT);
    });
    return dlg.DoModal();
  }

  static HWND Child(HWND dialog, int id) { return platform::test::FindChild(dialog, id); }
  static void Click(HWND dialog, int id) {
    platform::test::ClickWindow(Child(dialog, id), POINT{3, 3});
    platform::PumpPending();
  }
  static void Press(UINT key) {
    platform::test::PressKey(key);
    platform::PumpPending();
  }
  static void FocusLevel(HWND dialog) {
    SetFocus(Child(dialog, kSetupLevelEditId));
    platform::PumpPending();
  }
  static void Choose(HWND dialog, int item) {
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a
    // user's choice would cause is sent by hand. Without it the dialog would not learn of the
    // choice.
    HWND combo = Child(dialog, kSetupLanguageComboId);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSetupLanguageComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    platform::PumpPending();
  }
  static CString LevelText(HWND dialog) {
    return platform::test::WindowText(Child(dialog, kSetupLevelEditId));
  }
  // The switch's face: its pixels, to compare two looks of it.
  static std::vector<std::uint32_t> SwitchPixels(HWND dialog) {
    HWND button = Child(dialog, kSetupSwitchId);
    // The button is repainted at once, so the snapshot shows its present state and not an earlier
    // picture.
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    const platform::test::WindowSnapshot shown(dialog);
    RECT r = platform::test::WindowRect(button);
    const RECT d = platform::test::ClientRectOnScreen(dialog);
    std::vector<std::uint32_t> face;
    // The snapshot starts at the dialog's client corner while both rectangles are in screen
    // coordinates, hence the subtraction. Pixels outside the snapshot are skipped, so the result
    // may be empty; a caller that compares two faces has to rule that out, as two empty ones are
    // equal.
    for (int y = r.top - d.top; y < r.bottom - d.top; ++y)
      for (int x = r.left - d.left; x < r.right - d.left; ++x)
        if (x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height()) face.push_back(shown.Argb(x, y));
    return face;
  }
  std::vector<std::wstring> BoxTexts() const {
    std::vector<std::wstring> texts;
    for (const ShownBox& box : Boxes) texts.push_back(box.Text);
    return texts;
  }
  // Replaces the fixture's reply, which answers IDOK, and goes on recording into Boxes. It holds
  // until the next call or until TearDown clears it.
  void AnswerBoxes(int answer) {
    platform::test::SetMessageBoxReply([this, answer](const platform::test::MessageBoxRequest& box) {
      Boxes.push_back({std::wstring(box.Text), std::wstring(box.Caption), box.Type, box.Owner, box.Language});
      return std::optional<int>(answer);
    });
  }

  Receiver Main2;
  // What the main window was sent before the dialog was ended (leaving the box on the way out
  // commits its text once more).
  std::vector<int> LevelsWhileOpen;
  std::filesystem::path DriveC, DriveD;
};

// One run of key presses: the level the dialog starts at, the keys in order, the text in the box
// afterwards and the levels sent on the way. An empty Sent means that no message may arrive at
// all.
struct StepCase {
  int Start;
  std::vector<UINT> Keys;
  const wchar_t* Shown;
  std::vector<int> Sent;
};

// At both ends a step changes nothing and sends nothing: Up at 0 stays "0dB", Down at 60 stays
// "-60dB". In between each step is sent by itself, so Down, Down, Up from 5 gives 6, 7, 6 and not
// just the final 6. Left and Right are no steps.
TEST_F(SetupDialogTest, ArrowKeysAndTheWheelStepTheLevelWithinZeroToOffAndSendEachStep) {
  const StepCase cases[] = {
      {0, {VK_UP}, L"0dB", {}},
      {0, {VK_DOWN}, L"-1dB", {1}},
      {60, {VK_DOWN}, L"-60dB", {}},
      {60, {VK_UP}, L"-59dB", {59}},
      {5, {VK_DOWN, VK_DOWN, VK_UP}, L"-6dB", {6, 7, 6}},
      {30, {VK_LEFT, VK_RIGHT}, L"-30dB", {}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.Start);
    Main2.Levels.clear();
    CString shown;
    Run(c.Start, [&](CDialogSetup&, HWND d) {
      // The keys go to the window with the focus, so the level box must have it before the first
      // press.
      FocusLevel(d);
      for (UINT key : c.Keys) Press(key);
      shown = LevelText(d);
    });
    EXPECT_EQ(shown, CString(c.Shown));
    EXPECT_EQ(LevelsWhileOpen, c.Sent);
  }
  Main2.Levels.clear();
  CString afterWheel;
  Run(10, [&](CDialogSetup&, HWND d) {
    FocusLevel(d);
    const RECT r = platform::test::WindowRect(Child(d, kSetupLevelEditId));
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Turning the wheel up makes the level louder, which lowers the number: from 10 two turns up
    // give 9 and 8, and one turn down gives 9 again.
    platform::test::Wheel(WHEEL_DELTA, at);
    platform::test::Wheel(WHEEL_DELTA, at);
    platform::test::Wheel(-WHEEL_DELTA, at);
    platform::PumpPending();
    afterWheel = LevelText(d);
  });
  EXPECT_EQ(afterWheel, L"-9dB");
  EXPECT_EQ(LevelsWhileOpen, (std::vector<int>{9, 8, 9}));
  EXPECT_EQ(Main2.Levels, (std::vector<int>{9, 8, 9, 9})) << "closing with the focus in the box commits "
                                                             "its text \"-9dB\", which sends the level again";
}

TEST_F(SetupDialogTest, TheBoxShowsTheLevelItWasGivenAndNothingAboveOff) {
  // 60 is the lowest level the box can show; 61 lies beyond it and leaves the box empty instead of
  // showing "-61dB".
  for (const auto& [level, text] : {std::pair{0, L"0dB"}, {1, L"-1dB"}, {60, L"-60dB"}, {61, L""}}) {
    CString shown;
    Run(level, [&](CDialogSetup&, HWND d) { shown = LevelText(d); });
    EXPECT_EQ(shown, CString(text)) << level;
  }
}

// A text put into the box, what the box shows once it has been read, and the levels sent for it.
struct TypedCase {
  const wchar_t* Typed;
  const wchar_t* Shown;
  std::vector<int> Sent;
};

// Three outcomes are told apart. A readable text within 0 to 60 is taken and sent: "-07" gives 7
// and "-5d" gives 5. An unreadable or out-of-range one, such as "5" or "-61", brings back "-10dB"
// and sends nothing, and so does "-10", which is the present level. A text of more than three
// characters also brings back "-10dB" but sends 10 once more, so "-5dB" does not set 5.
TEST_F(SetupDialogTest, ATypedLevelIsReadOnEnterAndTheBoxShowsTheLevelAllSelected) {
  // The level is 10 before each text.
  const TypedCase cases[] = {
      {L"off", L"-60dB", {60}},
      {L"Off", L"-60dB", {60}},
      {L"OFF", L"-60dB", {60}},
      {L"-60", L"-60dB", {60}},
      {L"-61", L"-10dB", {}},
      {L"-99", L"-10dB", {}},
      {L"-7", L"-7dB", {7}},
      {L"-07", L"-7dB", {7}},
      {L"0", L"0dB", {0}},
      {L"-0", L"0dB", {0}},
      {L"5", L"-10dB", {}},
      {L"-a", L"-10dB", {}},
      {L"-", L"-10dB", {}},
      {L"abc", L"-10dB", {}},
      {L"", L"-10dB", {}},
      {L"0dB", L"0dB", {0}},
      {L"-5d", L"-5dB", {5}},
      {L"-10", L"-10dB", {}},
      // Longer than three characters, the box's own texts among them: the level is sent again.
      {L"-5dB", L"-10dB", {10}},
      {L"-12dB", L"-10dB", {10}},
      {L"-60dB", L"-10dB", {10}},
      // Full-width characters are no letters, digits, minus signs or d.
      {L"-\xFF15", L"-10dB", {}},
      {L"\xFF0D"
       L"5",
       L"-10dB",
       {}},
      {L"\xFF2F\xFF26\xFF26", L"-10dB", {}},
      {L"-5\xFF44", L"-10dB", {}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << std::wstring(c.Typed) << "\"");
    Main2.Levels.clear();
    CString shown;
    // These start values cannot pass the checks below, so an EM_GETSEL that fills in nothing makes
    // the test fail.
    DWORD start = 1, end = 0;
    Run(10, [&](CDialogSetup&, HWND d) {
      FocusLevel(d);
      SetWindowTextW(Child(d, kSetupLevelEditId), c.Typed);
      Press(VK_RETURN);
      shown = LevelText(d);
      SendMessageW(Child(d, kSetupLevelEditId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    });
    EXPECT_EQ(shown, CString(c.Shown));
    EXPECT_EQ(LevelsWhileOpen, c.Sent);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(shown.GetLength())) << "the whole text is selected";
  }
}

// Moving the focus to the language list is what commits the text here; no Enter is pressed. "-3"
// is sent once, as 3.
TEST_F(SetupDialogTest, LeavingTheBoxReadsItsTextAsEnterDoes) {
  CString shown;
  Run(10, [&](CDialogSetup&, HWND d) {
    FocusLevel(d);
    SetWindowTextW(Child(d, kSetupLevelEditId), L"-3");
    SetFocus(Child(d, kSetupLanguageComboId));
    platform::PumpPending();
    shown = LevelText(d);
  });
  EXPECT_EQ(shown, L"-3dB");
  EXPECT_EQ(LevelsWhileOpen, (std::vector<int>{3}));
}

// The language files present before the choice, the list item chosen (0 Auto, 1 Chinese, 2
// English), the exact bytes expected on C: afterwards, and whether a file is expected on D:.
struct LanguageCase {
  const char* What;
  bool FileOnC, FileOnD;
  int Item;
  std::string OnC;  // empty: no file on C: afterwards
  bool DStays;
};

// The choice acts on C: alone. Auto with files on both drives removes the one on C: and keeps the
// one on D:, and English with a file on D: writes to C: and leaves D: as it was. Auto with no file
// to remove still shows the restart message.
TEST_F(SetupDialogTest,
       ALanguageChoiceWritesOrRemovesTheProgramsLanguageFileAndSaysItTakesEffectAtTheNextStart) {
  const LanguageCase cases[] = {
      {"English", false, false, 2, {0x09, 0x04}, false},
      {"Chinese over English", true, false, 1, {0x04, 0x08}, false},
      {"Auto removes the program's file only", true, true, 0, {}, true},
      {"Auto without a file", false, false, 0, {}, false},
      {"English leaves D: alone", false, true, 2, {0x09, 0x04}, true},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts without files from the one before. Removing a file that does not exist is
    // no error here.
    std::filesystem::remove(DriveC / "DspLanguage.ini");
    std::filesystem::remove(DriveD / "DspLanguage.ini");
    // The names are relative to Folder, so "c/" and "d/" land in the folders mapped as the two
    // drives.
    if (c.FileOnC) WriteFile(L"c/DspLanguage.ini", {0x09, 0x04});
    if (c.FileOnD) WriteFile(L"d/DspLanguage.ini", {0x04, 0x08});
    Boxes.clear();
    // Kept beyond the script because the box's owner is compared after the dialog has closed; by
    // then it is just a value.
    HWND dialog = nullptr;
    const INT_PTR result = Run(0, [&](CDialogSetup&, HWND d) {
      dialog = d;
      Choose(d, c.Item);
    });
    EXPECT_EQ(result, IDABORT) << "the choice leaves the dialog open";
    if (c.OnC.empty())
      EXPECT_FALSE(std::filesystem::exists(DriveC / "DspLanguage.ini"));
    else
      EXPECT_EQ(FileBytes(DriveC / "DspLanguage.ini"), c.OnC);
    EXPECT_EQ(std::filesystem::exists(DriveD / "DspLanguage.ini"), c.DStays);
    // Asserted rather than expected, since the lines below read Boxes[0].
    ASSERT_EQ(BoxTexts(), (std::vector<std::wstring>{Text(kRestartString)}));
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Boxes[0].Owner, dialog);
    EXPECT_EQ(Boxes[0].Caption, L"Alert");
  }
  // Checked after all the cases: neither the running language nor the choice read at this start
  // may follow what was written to the file.
  EXPECT_EQ(UiLanguageId, 1033) << "the running program keeps its language";
  EXPECT_EQ(UiLanguageChoice, LanguageChoice::kAutomatic);
}

// The failure replaces the restart message: exactly one box appears, and it is the warning.
// Neither D: nor the working folder may serve as a fallback, because the file would then lie where
// the user was not told.
TEST_F(SetupDialogTest, ALanguageFileThatCannotBeWrittenIsToldAndNothingIsWrittenElsewhere) {
  // C: is a file, so no folder can be made for the program's settings.
  std::filesystem::remove_all(DriveC);
  WriteFile(L"c", {1});
  Run(0, [&](CDialogSetup&, HWND d) { Choose(d, 2); });
  EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{Text(kLanguageNotSavedString)}));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_FALSE(std::filesystem::exists(DriveD / "DspLanguage.ini"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "DspLanguage.ini"));
}

TEST_F(SetupDialogTest, TheLanguageChoiceShowsTheChoiceOfThisStartInTheUiLanguage) {
  // The thread's language is set before Run, because the dialog loads its texts while it is being
  // created. Both languages are tried with all three choices, as the selected item must depend on
  // the choice and not on the language.
  for (LANGID language : {LANGID{1033}, LANGID{2052}}) {
    SetThreadUILanguage(language);
    for (LanguageChoice choice :
         {LanguageChoice::kAutomatic, LanguageChoice::kChinese, LanguageChoice::kEnglish}) {
      UiLanguageChoice = choice;
      int selected = -1;
      std::vector<std::wstring> items;
      Run(0, [&](CDialogSetup&, HWND d) {
        HWND combo = Child(d, kSetupLanguageComboId);
        selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        for (int i = 0; i < 3; ++i) {
          // CB_GETLBTEXT is not told the buffer's size, so the buffer must hold the longest item
          // and its terminator; "Chinese" needs 8 of the 32 characters.
          wchar_t text[32] = {};
          SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
          items.push_back(text);
        }
      });
      EXPECT_EQ(selected, static_cast<int>(choice)) << "the list's items stand in the order of the choices";
      const std::vector<std::wstring> expected =
          language == 2052 ? std::vector<std::wstring>{L"自动", L"中文", L"英文"}
                           : std::vector<std::wstring>{L"Auto", L"Chinese", L"English"};
      EXPECT_EQ(items, expected);
    }
  }
  SetThreadUILanguage(1033);
}

// A No leaves the dialog open, so Run ends it and returns IDABORT with no action sent. A Yes
// closes it, giving IDCANCEL and the single action 1. The link flags are set first, since without
// a device the question would not be asked.
TEST_F(SetupDialogTest, TheFactoryResetIsAskedForAndOnlyAYesClosesTheDialogAndSendsIt) {
  // A device is there, identified on the USB link.
  UsbConnected = 1;
  DeviceIdentified = 1;
  AnswerBoxes(IDNO);
  EXPECT_EQ(Run(0, [&](CDialogSetup&, HWND d) { Click(d, kSetupFactoryResetButtonId); }), IDABORT);
  EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{Text(kFactoryResetQuestion)}));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  EXPECT_TRUE(Main2.Actions.empty());

  Boxes.clear();
  AnswerBoxes(IDYES);
  EXPECT_EQ(Run(0, [&](CDialogSetup&, HWND d) { Click(d, kSetupFactoryResetButtonId); }), IDCANCEL);
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Main2.Actions, (std::vector<int>{1}));
}

// No question about a reset that could not reach a device: the dialog says why and stays open.
TEST_F(SetupDialogTest, WithoutADeviceTheFactoryResetIsRefusedBeforeItIsAskedFor) {
  // Yes is prepared although no question is expected: if one were asked after all, the reset would
  // go through and show up in Actions.
  AnswerBoxes(IDYES);
  bool openAfterClick = false;
  EXPECT_EQ(Run(0,
                [&](CDialogSetup&, HWND d) {
                  Click(d, kSetupFactoryResetButtonId);
                  openAfterClick = platform::test::Visible(d);
                }),
            IDABORT);
  EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{L"No device is connected."}));
  EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_TRUE(openAfterClick);
  EXPECT_TRUE(Main2.Actions.empty());
}

// Firmware is action 0 and About is action 2. Both close the dialog without asking anything, so
// IDCANCEL comes back and no box is recorded.
TEST_F(SetupDialogTest, TheFirmwareAndAboutButtonsCloseTheDialogAndHaveTheMainWindowRunTheirAction) {
  for (const auto& [button, action] : {std::pair{kSetupFirmwareButtonId, 0}, {kSetupAboutButtonId, 2}}) {
    Main2.Actions.clear();
    Main2.DialogShownAtAction.clear();
    EXPECT_EQ(Run(0, [&](CDialogSetup&, HWND d) { Click(d, button); }), IDCANCEL) << button;
    EXPECT_EQ(Main2.Actions, (std::vector<int>{action}));
    EXPECT_TRUE(Boxes.empty());
  }
}

// The picture follows Model.NoSignalMute and not the click. The click only sends action 3 to the
// main window; the test plays the device's part by setting the model itself, and only then may the
// switch look different.
TEST_F(SetupDialogTest, TheSwitchAsksForTheToggleAndShowsTheDevicesStateOnlyWhenTheDeviceReportsIt) {
  std::vector<std::uint32_t> off, afterClick, afterReport;
  bool openAfterClick = false;
  Model.NoSignalMute = 0;
  Run(0, [&](CDialogSetup&, HWND d) {
    off = SwitchPixels(d);
    Click(d, kSetupSwitchId);
    // Time passes with the model unchanged, so that a picture that changed late, on a timer, would
    // be caught as well.
    Clock.Advance(50);
    platform::PumpPending();
    afterClick = SwitchPixels(d);
    openAfterClick = platform::test::Visible(d);
    Model.NoSignalMute = 1;
    Clock.Advance(20);
    platform::PumpPending();
    afterReport = SwitchPixels(d);
  });
  EXPECT_EQ(Main2.Actions, (std::vector<int>{3}));
  // Unlike the firmware and About buttons, the switch sends its action while the dialog is still
  // shown, and the dialog stays.
  EXPECT_EQ(Main2.DialogShownAtAction, (std::vector<bool>{true}));
  EXPECT_TRUE(openAfterClick);
  // An empty capture would make the equality below hold without proving anything.
  ASSERT_FALSE(off.empty());
  EXPECT_EQ(afterClick, off) << "a click alone leaves the picture";
  EXPECT_NE(afterReport, off) << "the device's report turns the switch on";
}

TEST_F(SetupDialogTest, EnterLeavesTheDialogOpenAndEscAndCancelCloseItWithoutAnAction) {
  EXPECT_EQ(Run(0,
                [&](CDialogSetup&, HWND d) {
                  // The focus is put on the title to keep Enter away from the level box, which
                  // would read its text on that key.
                  SetFocus(Child(d, kSetupTitleId));
                  Press(VK_RETURN);
                }),
            IDABORT);
  EXPECT_EQ(Run(0, [&](CDialogSetup&, HWND) { Press(VK_ESCAPE); }), IDCANCEL);
  EXPECT_EQ(Run(0, [&](CDialogSetup&, HWND d) { Click(d, IDCANCEL); }), IDCANCEL);
  EXPECT_TRUE(Main2.Actions.empty());
  EXPECT_TRUE(Main2.Levels.empty());
}

// A step rewrites the box's text: its caret stands after the new text's last character, as in the
// other number boxes, not before its minus sign (a wheel turn selects nothing).
TEST_F(SetupDialogTest, AStepLeavesTheLevelBoxsCaretAfterTheTextsLastCharacter) {
  // One way to step the level. Do gets the centre of the level box on the screen; the wheel needs
  // that point, the key press ignores it.
  struct Step {
    const char* What;
    std::function<void(POINT)> Do;
  };
  const Step steps[] = {
      {"a wheel turn down", [](POINT at) { platform::test::Wheel(-WHEEL_DELTA, at); }},
      {"a wheel turn up", [](POINT at) { platform::test::Wheel(WHEEL_DELTA, at); }},
      {"Down pressed", [](POINT) { platform::test::PressKey(VK_DOWN); }},
  };
  for (const int dpi : {96, 192}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.What) + " at " + std::to_string(dpi) + " DPI");
      // Both the platform's setting and the program's ScreenDpiX are set, and before Run, because
      // the dialog is built for the DPI it finds when it is created.
      platform::SetDpiSetting(dpi);
      ScreenDpiX = dpi;
      CString text;
      platform::test::Selection selection;
      Run(8, [&](CDialogSetup&, HWND d) {
        HWND box = Child(d, kSetupLevelEditId);
        // The click gives the box the focus and puts a caret at the place clicked, so the step has
        // to move it to the end.
        Click(d, kSetupLevelEditId);
        const RECT r = platform::test::WindowRect(box);
        step.Do(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        platform::PumpPending();
        text = LevelText(d);
        selection = platform::test::EditSelection(box);
      });
      // Guards the caret check: a step that did nothing would leave the text unwritten and the
      // caret wherever the click had put it. From 8 the steps lead to "-9dB" or "-7dB".
      EXPECT_NE(text, CString(L"-8dB")) << "the step changed the level";
      // A caret position counts the characters before it, so the end of "-9dB" is 4.
      EXPECT_EQ(selection.Caret, text.GetLength()) << "of " << text.GetLength() << " characters";
    }
  }
}

TEST_F(SetupDialogTest, EveryLanguageItemFitsTheComboFaceBeforeItsDropButton) {
  for (const int dpi : {96, 192}) {
    for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      platform::SetDpiSetting(dpi);
      ScreenDpiX = dpi;
      SetThreadUILanguage(language);
      // Starts false, so a script that never ran counts as a failure.
      bool fits = false;
      Run(0, [&](CDialogSetup&, HWND d) {
        // The cast gives null when the window has no CMyComboBox object behind it, and the test
        // then fails instead of calling through a null pointer. The count is checked too, because
        // TextFits would say little about a list that lacks items.
        auto* combo = dynamic_cast<CMyComboBox*>(CWnd::FromHandlePermanent(Child(d, kSetupLanguageComboId)));
        fits = combo != nullptr && combo->GetCount() == 3 && combo->TextFits();
      });
      EXPECT_TRUE(fits);
    }
  }
  SetThreadUILanguage(1033);
}

// A DPI setting and the width and height in pixels expected there for the Cancel button, the
// switch and the level box.
struct SizeCase {
  int Dpi;
  SIZE Cancel, Switch, Level;
};

// The sizes are not all scaled alike: from 96 to 192 DPI the level box doubles from 70x16 to
// 140x32, but the switch goes from 44x16 to 81x32 and Cancel from 42x22 to 78x40. The expected
// numbers are therefore written out for each DPI and not computed from the first row.
TEST_F(SetupDialogTest, TheCancelButtonSwitchAndLevelBoxTakeTheirSizesByDpiClassWhereTheTemplatePutsThem) {
  const SizeCase cases[] = {
      {96, {42, 22}, {44, 16}, {70, 16}},
      {192, {78, 40}, {81, 32}, {140, 32}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.Dpi);
    platform::SetDpiSetting(c.Dpi);
    ScreenDpiX = c.Dpi;
    Run(0, [&](CDialogSetup&, HWND d) {
      auto size = [&](int id) {
        const RECT r = platform::test::WindowRect(Child(d, id));
        return std::pair{r.right - r.left, r.bottom - r.top};
      };
      EXPECT_EQ(size(IDCANCEL), std::pair(c.Cancel.cx, c.Cancel.cy));
      EXPECT_EQ(size(kSetupSwitchId), std::pair(c.Switch.cx, c.Switch.cy));
      EXPECT_EQ(size(kSetupLevelEditId), std::pair(c.Level.cx, c.Level.cy));
      // Every control lies inside the dialog.
      const RECT dialog = platform::test::ClientRectOnScreen(d);
      for (int id :
           {IDCANCEL, kSetupFirmwareButtonId, kSetupFactoryResetButtonId, kSetupAboutButtonId,
            kSetupLevelEditId, kSetupLanguageComboId, kSetupSwitchId, kSetupTitleId, 1532, 1535, 1789}) {
        const RECT r = platform::test::WindowRect(Child(d, id));
        // Right and bottom lie one past the last pixel, so a control that ends exactly at the
        // dialog's edge still counts as inside.
        EXPECT_TRUE(r.left >= dialog.left && r.top >= dialog.top && r.right <= dialog.right &&
                    r.bottom <= dialog.bottom)
            << id;
      }
    });
  }
}

}  // namespace
}  // namespace presets_test
