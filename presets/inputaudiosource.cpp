#include "presets/inputaudiosource.h"

namespace {

constexpr UINT kFirstSourceString = 129;  // sources 1..6 are strings 129..134
constexpr int kSourceCount = 6;

}  // namespace

CInputAudioSource::CInputAudioSource(int index, CWnd* parent) : CDialogEx(IDD, parent), SourceIndex(index) {}

BEGIN_MESSAGE_MAP(CInputAudioSource, CDialogEx)
ON_CBN_SELCHANGE(kSourceDialogComboId, &CInputAudioSource::OnSelchangeSource)
END_MESSAGE_MAP()

void CInputAudioSource::DoDataExchange(CDataExchange* dx) {
  CDialogEx::DoDataExchange(dx);
}

BOOL CInputAudioSource::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SourceCombo.SubclassDlgItem(kSourceDialogComboId, this);
  for (int i = 0; i < kSourceCount; ++i) {
    CString name;
    name.LoadString(kFirstSourceString + static_cast<UINT>(i));
    SourceCombo.AddString(name);
  }
  SourceCombo.SetCurSel(SourceIndex);
  return TRUE;
}

void CInputAudioSource::OnSelchangeSource() {
  SourceIndex = SourceCombo.GetCurSel();
}
