/*
 * Runs the setup dialog: a volume level, the language choice, a mute switch and three action
 * buttons. Level holds the decibels below zero as a positive number; stepping and typing change
 * it, send it to the main window and write it back to the box. The buttons and the switch send
 * action numbers to the main window, but only the buttons close the dialog first. A timer copies
 * the switch's state from Model into SwitchState, from which ButtonFace chooses the picture.
 */
#include "presets/dialogsetup.h"

#include "look/fonts.h"
#include "look/palette.h"
#include "model/model.h"
#include "platform/msgbox.h"
#include "platform/winapp.h"
#include "presets/alert_box.h"
#include "presets/device_guard.h"
#include "presets/language_file.h"
#include "ui/dpi.h"
#include "ui/program_globals.h"
#include "ui/window_messages.h"

#include <optional>

namespace {

constexpr UINT_PTR TIMER_SWITCH = 1;
constexpr UINT kSwitchPeriodMs = 10;

// These numbers travel as the WPARAM of WM_SETUP_ACTION, so the main window's handler must use the
// same ones.
constexpr int kFirmwareAction = 0;
constexpr int kFactoryResetAction = 1;
constexpr int kAboutAction = 2;
constexpr int kNoSignalMuteAction = 3;

struct ActionButton {
  int Id;
  UINT Caption;
};
constexpr ActionButton kActionButtons[] = {
    {kSetupFirmwareButtonId, kUpdataString},
    {kSetupFactoryResetButtonId, kFactoryResetString},
    {kSetupAboutButtonId, kAboutString},
};

// Auto, Chinese, English: the items of the language choice in the order of UiLanguageChoice.
constexpr UINT kLanguageItems[] = {kAutoLanguageString, kChineseLanguageString, kEnglishLanguageString};
// One value for each DPI class, as in the two tables below; ForDpiClass picks the entry.
constexpr int kFieldHeights[5] = {18, 23, 30, 35, 40};

constexpr int kCaptionHeights[5] = {12, 14, 16, 18, 18};
constexpr int kSwitchWidths[5] = {44, 51, 62, 76, 81};

bool IsAsciiDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

// Reads three characters without looking at the length, so the caller checks for a length of 3
// first.
bool IsOff(const CString& text) {
  return (text[0] == L'O' || text[0] == L'o') && (text[1] == L'F' || text[1] == L'f') &&
         (text[2] == L'F' || text[2] == L'f');
}

// A typed level of at most three characters, already cut before its first 'd': "OFF" in any
// case, "-" and one or two digits up to 60, or "0"; nothing for every other text.
std::optional<unsigned> ParseTypedLevel(const CString& text) {
  const int n = text.GetLength();
  if (n == 3 && IsOff(text)) return kLevelOff;
  if (n == 3 && text[0] == L'-' && IsAsciiDigit(text[1]) && IsAsciiDigit(text[2])) {
    // "-12" gives 10 * 1 + 2 = 12, while "-61" gives 61, which is above the limit and refused.
    const unsigned v = static_cast<unsigned>(10 * (text[1] - L'0') + (text[2] - L'0'));
    if (v > kLevelOff) return std::nullopt;
    return v;
  }
  // "-5" gives 5. A digit without the minus sign is refused, except for the plain "0" below.
  if (n == 2 && text[0] == L'-' && IsAsciiDigit(text[1])) return static_cast<unsigned>(text[1] - L'0');
  if (n == 1 && text[0] == L'0') return 0u;
  return std::nullopt;
}

}  // namespace

CDialogSetup::CDialogSetup(int level, CWnd* parent)
    : CSkinDialog(IDD, parent), Level(static_cast<unsigned>(level)) {}

BEGIN_MESSAGE_MAP(CDialogSetup, CSkinDialog)
ON_BN_CLICKED(kSetupFirmwareButtonId, &CDialogSetup::OnBnClickedFirmware)
ON_BN_CLICKED(kSetupFactoryResetButtonId, &CDialogSetup::OnBnClickedFactoryReset)
ON_BN_CLICKED(kSetupAboutButtonId, &CDialogSetup::OnBnClickedAbout)
ON_MESSAGE(WM_VALUE_STEPPED, &CDialogSetup::OnValueStepped)
ON_MESSAGE(WM_VALUE_ENTERED, &CDialogSetup::OnValueEntered)
ON_BN_CLICKED(IDOK, &CDialogSetup::OnBnClickedOk)
ON_CBN_SELCHANGE(kSetupLanguageComboId, &CDialogSetup::OnSelchangeLanguage)
ON_BN_CLICKED(kSetupSwitchId, &CDialogSetup::OnBnClickedMuteNoSignal)
ON_WM_TIMER()
END_MESSAGE_MAP()

void CDialogSetup::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, kSetupLevelEditId, LevelEdit);
  DDX_Control(dx, kSetupLanguageComboId, LanguageCombo);
}

BOOL CDialogSetup::OnInitDialog() {
  // The base call comes first: it runs DoDataExchange, which attaches LevelEdit and LanguageCombo
  // to their windows, and the Init methods below use both.
  CSkinDialog::OnInitDialog();
  LoadBackground();
  GroundBrush.CreateSolidBrush(look::kEditGround);
  InitLevelEdit();
  SizeButtons();
  InitLanguageCombo();
  InitLabels();
  // Taken before the timer starts, so the first tick repaints the switch only if the state has
  // changed since.
  SwitchState = Model.NoSignalMute.load();
  SetTimer(TIMER_SWITCH, kSwitchPeriodMs, nullptr);
  return TRUE;
}

void CDialogSetup::InitLevelEdit() {
  ShowLevel();
  SizeControl(kSetupLevelEditId, SIZE{ScaleDpi(70), ScaleDpi(16)});
}

void CDialogSetup::SizeButtons() {
  SizeToBitmap(IDCANCEL, CancelSizeBitmap());
  SizeControl(kSetupSwitchId, SIZE{ForDpiClass(kSwitchWidths), ScaleDpi(16)});
}

void CDialogSetup::InitLanguageCombo() {
  // An item's index must equal its LanguageChoice value: SetCurSel below and OnSelchangeLanguage
  // convert between the two by a plain cast.
  for (UINT item : kLanguageItems) {
    CString text;
    text.LoadString(item);
    LanguageCombo.AddItem(text, 0, look::kBrightText);
  }
  LanguageCombo.SetTextFont(ScaleDpi(12), look::kCaptionFace, 0, 0);
  const UINT arrows = static_cast<UINT>(DropArrowPng());
  LanguageCombo.SetArrowImages(arrows, arrows);
  // Index -1 sets the height of the closed box's field, not that of the items in the list.
  LanguageCombo.SetItemHeight(-1, static_cast<UINT>(ForDpiClass(kFieldHeights)));
  LanguageCombo.SetCurSel(static_cast<int>(UiLanguageChoice));
}

void CDialogSetup::InitLabels() {
  ShowTitle(kSetupTitleId, kSetupString);
  look::MakeCaptionFont(LabelFont, ScaleDpi(12));
  SetTextAndFont(kSetupLevelLabelId, kSetupLevelLabelString, LabelFont);
  SetTextAndFont(kSetupLanguageLabelId, kSetupLanguageLabelString, LabelFont);
  SetTextAndFont(kSetupSwitchLabelId, kSetupSwitchLabelString, LabelFont);
}

bool CDialogSetup::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id == IDCANCEL) {
    face.Picture = CancelFaceBitmap(pressed);
    return true;
  }
  if (id == kSetupSwitchId) {
    // Only state 1 shows the switch as on. The pressed flag plays no part, so a click alone does
    // not change the picture.
    face.Picture = SwitchFaceBitmap(SwitchState == 1);
    return true;
  }
  for (const ActionButton& button : kActionButtons) {
    if (button.Id != id) continue;
    face = TextFace(pressed, button.Caption, look::kCaptionGrey, ForDpiClass(kCaptionHeights));
    return true;
  }
  return false;
}

HBRUSH CDialogSetup::CtlColour(CDC* dc, CWnd* wnd, UINT kind, HBRUSH defaultBrush) {
  if (IsEditKind(kind)) return EditColours(dc);
  return CSkinDialog::CtlColour(dc, wnd, kind, defaultBrush);
}

void CDialogSetup::ShowLevel() {
  // Stays empty for a Level above kLevelOff. Otherwise 0 shows as "0dB" and 12 as "-12dB".
  CString text;
  if (Level == 0)
    text = L"0dB";
  else if (Level <= kLevelOff)
    text.Format(L"-%ddB", static_cast<int>(Level));
  LevelEdit.SetWindowText(text);
  // A new text puts the caret before its first character: it goes back after the last one.
  LevelEdit.SetSel(text.GetLength(), text.GetLength());
}

void CDialogSetup::SendLevel() const {
  // The level goes out in its positive form: 12 stands for -12 dB.
  if (CWnd* mainWindow = AfxGetMainWnd()) mainWindow->SendMessage(WM_HILEVEL_MIX_VOLUME, Level, 0);
}

LRESULT CDialogSetup::OnValueStepped(WPARAM key, LPARAM) {
  // Down makes the sound quieter, so it raises Level: 12 becomes 13, shown as "-13dB". At either
  // end of the range the key sends nothing, but the text is still written anew.
  if (key == VK_DOWN && Level < kLevelOff) {
    ++Level;
    SendLevel();
  } else if (key == VK_UP && Level > 0) {
    --Level;
    SendLevel();
  }
  ShowLevel();
  return 0;
}

LRESULT CDialogSetup::OnValueEntered(WPARAM, LPARAM) {
  CString text;
  LevelEdit.GetWindowText(text);
  // A longer text (the box's own "-12dB" among them) keeps the level but sends it again.
  bool changed = text.GetLength() > 3;
  if (!changed) {
    // Cuts off the unit where the text is short enough to get here: "0dB" becomes "0" and "-5d"
    // becomes "-5". "-5dB" has four characters and counts as a longer text.
    const int d = text.Find(L'd');
    if (d >= 0) text = text.Left(d);
    const std::optional<unsigned> typed = ParseTypedLevel(text);
    if (typed && *typed != Level) {
      Level = *typed;
      changed = true;
    }
  }
  if (changed) SendLevel();
  // Also replaces a refused text with the level still in force.
  ShowLevel();
  // Must follow ShowLevel, which moves the caret to the end. With the whole text selected, the
  // next typing replaces it.
  LevelEdit.SetSel(0, -1, TRUE);
  return 0;
}

// Keeps Enter from closing the dialog, which the inherited IDOK handler would do.
void CDialogSetup::OnBnClickedOk() {}

int CDialogSetup::ShowBox(UINT stringId, UINT type) {
  return ShowAlertText(*this, StringOf(stringId), type);
}

void CDialogSetup::OnSelchangeLanguage() {
  // The running program keeps its language; the choice is for the next start.
  if (SaveLanguageChoice(static_cast<LanguageChoice>(LanguageCombo.GetCurSel())))
    ShowBox(kRestartString, MB_OK);
  else
    ShowBox(kLanguageNotSavedString, MB_OK | MB_ICONWARNING);
}

void CDialogSetup::SendAction(int action) {
  if (CWnd* mainWindow = AfxGetMainWnd())
    mainWindow->SendMessage(WM_SETUP_ACTION, static_cast<WPARAM>(action), 0);
}

void CDialogSetup::CloseAndRun(int action) {
  // WM_CLOSE posts the Cancel command: the dialog ends in the first loop that runs from here,
  // the action's own dialog or box, or after this handler.
  SendMessage(WM_CLOSE);
  SendAction(action);
}

void CDialogSetup::OnBnClickedFirmware() {
  CloseAndRun(kFirmwareAction);
}

void CDialogSetup::OnBnClickedFactoryReset() {
  // No question about a reset that could not reach a device.
  if (RefusedWithoutDevice(*this)) return;
  // Asked while the dialog is still open: any answer but Yes leaves it open and sends nothing.
  if (ShowBox(kFactoryResetQuestionString, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  CloseAndRun(kFactoryResetAction);
}

void CDialogSetup::OnBnClickedAbout() {
  CloseAndRun(kAboutAction);
}

void CDialogSetup::OnBnClickedMuteNoSignal() {
  // The switch shows the device's state: its picture changes when the device reports the flag.
  SendAction(kNoSignalMuteAction);
}

void CDialogSetup::OnTimer(UINT_PTR id) {
  if (id == TIMER_SWITCH) {
    const BYTE state = Model.NoSignalMute.load();
    if (state != SwitchState) {
      // Stored before the button is invalidated, because the repaint asks ButtonFace, which reads
      // SwitchState. An unchanged state causes no repaint, although the timer asks for a tick
      // every 10 ms.
      SwitchState = state;
      if (CWnd* button = GetDlgItem(kSetupSwitchId)) button->Invalidate(TRUE);
    }
  }
  // The base class gets each tick, those of TIMER_SWITCH included.
  CSkinDialog::OnTimer(id);
}
