// What tests read of the controls, straight from their class procedures.
#include "test_support/control_readers.h"
#include "button_proc.h"
#include "combo_proc.h"
#include "edit_proc.h"
#include "list_proc.h"
#include "progress_proc.h"
#include "trackbar_proc.h"

namespace platform::test {
namespace {

// The cast gives null when the window has no class procedure or one of another type, so each
// reader below tests it and falls back to a neutral result.
template <typename Proc>
Proc* ProcOf(HWND hwnd) {
  return dynamic_cast<Proc*>(GetClassProc(hwnd));
}

}  // namespace

Selection EditSelection(HWND edit) {
  auto* proc = ProcOf<ui::EditProc>(edit);
  if (!proc) return Selection{};
  return Selection{proc->Model().SelStart(), proc->Model().SelEnd(), proc->Model().Caret()};
}

// The two control kinds are tried in turn; -1 means the window is neither.
int ControlPos(HWND control) {
  if (auto* trackbar = ProcOf<ui::TrackbarProc>(control)) return trackbar->Pos();
  if (auto* progress = ProcOf<ui::ProgressProc>(control)) return progress->Pos();
  return -1;
}

int ComboSelection(HWND combo) {
  auto* proc = ProcOf<ui::ComboProc>(combo);
  return proc ? proc->Selection() : -1;
}

HWND ComboDropList(HWND combo) {
  auto* proc = ProcOf<ui::ComboProc>(combo);
  return proc ? proc->DropList() : nullptr;
}

// The texts are copied in item order. An empty vector stands for an empty list as well as for a
// window that is not a list box.
std::vector<CString> ListBoxTexts(HWND list) {
  std::vector<CString> texts;
  if (auto* proc = ProcOf<ui::ListProc>(list))
    for (int i = 0; i < proc->Count(); ++i) texts.emplace_back(proc->Text(i).c_str());
  return texts;
}

bool ButtonPressed(HWND button) {
  auto* proc = ProcOf<ui::ButtonProc>(button);
  return proc && proc->Pressed();
}

// The geometry is worked out from the window at the time of the call, so the rectangle follows its
// current size and position value.
RECT TrackbarThumb(HWND trackbar) {
  auto* proc = ProcOf<ui::TrackbarProc>(trackbar);
  return proc ? proc->Geometry(trackbar).ThumbRect(proc->Pos()) : RECT{0, 0, 0, 0};
}

}  // namespace platform::test
