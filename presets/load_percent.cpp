/*
 * Shows the progress of a running transfer by polling ProgressPermille on a timer, and closes
 * itself with IDOK once the value reaches 1000. Both button handlers are empty, so Enter and Esc
 * do not end the dialog; the timer does.
 */
#include "presets/load_percent.h"
#include "resources/resource_ids.h"

#include "link/link_state.h"

#include <cstdint>

namespace {

constexpr UINT_PTR TIMER_PERCENT_POLL = 1;
constexpr UINT kPollMs = 50;
constexpr std::uint32_t kDone = 1000;

}  // namespace

CLoadPercent::CLoadPercent(CWnd* parent) : CDialogEx(IDD, parent) {}

BEGIN_MESSAGE_MAP(CLoadPercent, CDialogEx)
ON_WM_TIMER()
ON_BN_CLICKED(IDOK, &CLoadPercent::OnBnClickedOk)
END_MESSAGE_MAP()

void CLoadPercent::DoDataExchange(CDataExchange* dx) {
  CDialogEx::DoDataExchange(dx);
  DDX_Control(dx, kProgressBarId, m_Progress);
}

BOOL CLoadPercent::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetTimer(TIMER_PERCENT_POLL, kPollMs, nullptr);
  m_Progress.SetRange32(1, static_cast<int>(kDone));
  return TRUE;
}

// Esc and the close box arrive here; not calling the base class keeps the dialog open.
void CLoadPercent::OnCancel() {}

void CLoadPercent::OnTimer(UINT_PTR id) {
  if (id == TIMER_PERCENT_POLL) {
    // The bar shows the low 32 bits; any value of 2^32 or more counts as done too.
    const std::uint64_t progress = ProgressPermille.load();
    const auto low = static_cast<std::uint32_t>(progress);
    m_Progress.SetPos(static_cast<int>(low));
    // The high half is tested apart because a value such as 2^32 has low bits of 0 and would look
    // like no progress.
    if ((progress >> 32) != 0 || low >= kDone) EndDialog(IDOK);
  }
  CDialogEx::OnTimer(id);
}

// Enter arrives as IDOK even without a visible button, so it is swallowed here.
void CLoadPercent::OnBnClickedOk() {}
