/*
 * Asks for a preset slot and name; the base dialog receives the slot and names, and OK copies the
 * edit's text into NewName before closing.
 */
#include "presets/savemodetodsp.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kNameMaxChars = 10;

}  // namespace

CSaveModeToDsp::CSaveModeToDsp(int slot, const ModeNameRows& names, CWnd* parent)
    : CModeSlotDialog(IDD, kSaveToDeviceString, slot, names, parent) {}

BEGIN_MESSAGE_MAP(CSaveModeToDsp, CModeSlotDialog)
ON_BN_CLICKED(IDOK, &CSaveModeToDsp::OnBnClickedOk)
END_MESSAGE_MAP()

void CSaveModeToDsp::DoDataExchange(CDataExchange* dx) {
  CModeSlotDialog::DoDataExchange(dx);
  DDX_Text(dx, kNameEditId, NewName);
  // Must directly follow its DDX_Text: filling the dialog also limits typing there to 10
  // characters.
  DDV_MaxChars(dx, NewName, kNameMaxChars);
}

void CSaveModeToDsp::InitFonts() {
  SetLabelFont(kSaveSlotLabelId, kSaveNameLabelId);
}

void CSaveModeToDsp::OnBnClickedOk() {
  UpdateData(TRUE);
  GetDlgItemText(kNameEditId, NewName);
  CModeSlotDialog::OnOK();
}
