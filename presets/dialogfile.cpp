/*
 * Offers four buttons that load or save presets, on the device or on the PC. Each click handler
 * passes RunAction a number from 0 to 3; RunAction closes the dialog and sends the number to the
 * main window, which does the work. ButtonFace supplies a button's picture or caption when it is
 * drawn.
 */
#include "presets/dialogfile.h"

#include "look/palette.h"
#include "platform/winapp.h"
#include "resources/resource_ids.h"
#include "ui/window_messages.h"

namespace {

struct ActionButton {
  int Id;
  UINT Caption;
};
// Gives captions only; the action numbers stand in the click handlers, so the order here is free.
constexpr ActionButton kActionButtons[] = {
    {kLoadDspButtonId, 199},
    {kSaveDspButtonId, 200},
    {kLoadPcButtonId, 201},
    {kSavePcButtonId, 202},
};

constexpr int kCaptionHeights[5] = {12, 14, 16, 18, 20};

}  // namespace

CDialogFile::CDialogFile(CWnd* parent) : CSkinDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(CDialogFile, CSkinDialog)
ON_BN_CLICKED(IDOK, &CDialogFile::OnBnClickedOk)
ON_BN_CLICKED(kLoadDspButtonId, &CDialogFile::OnBnClickedLoadFromDevice)
ON_BN_CLICKED(kSaveDspButtonId, &CDialogFile::OnBnClickedSaveToDevice)
ON_BN_CLICKED(kLoadPcButtonId, &CDialogFile::OnBnClickedLoadFromPc)
ON_BN_CLICKED(kSavePcButtonId, &CDialogFile::OnBnClickedSaveToPc)
END_MESSAGE_MAP()

BOOL CDialogFile::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  LoadBackground();
  SizeCloseButton();
  InitTitle();
  return TRUE;
}

void CDialogFile::SizeCloseButton() {
  SizeToBitmap(IDCANCEL, CancelSizeBitmap());
}

void CDialogFile::InitTitle() {
  ShowTitle(kFileTitleId, kFileString);
}

bool CDialogFile::ButtonFace(int id, bool pressed, look::Face& face) {
  if (id == IDCANCEL) {
    face.Picture = CancelFaceBitmap(pressed);
    return true;
  }
  for (const ActionButton& button : kActionButtons) {
    if (button.Id != id) continue;
    face = TextFace(pressed, button.Caption, look::kCaptionGrey, ForDpiClass(kCaptionHeights));
    return true;
  }
  // For an id not listed above, face is left as it came.
  return false;
}

// Empty on purpose of behaviour: the inherited handler would end the dialog when Enter sends IDOK.
void CDialogFile::OnBnClickedOk() {}

void CDialogFile::OnBnClickedLoadFromDevice() {
  RunAction(0);
}

void CDialogFile::OnBnClickedSaveToDevice() {
  RunAction(1);
}

void CDialogFile::OnBnClickedLoadFromPc() {
  RunAction(2);
}

void CDialogFile::OnBnClickedSaveToPc() {
  RunAction(3);
}

void CDialogFile::RunAction(int action) {
  // WM_CLOSE posts the Cancel command: the dialog ends in the first loop that runs from here,
  // the action's own dialog or box, or after this handler.
  SendMessage(WM_CLOSE);
  // SendMessage returns only after the main window has handled the action; with no main window the
  // dialog just closes.
  if (CWnd* mainWindow = AfxGetMainWnd())
    mainWindow->SendMessage(WM_PRESET_ACTION, static_cast<WPARAM>(action), 0);
}
