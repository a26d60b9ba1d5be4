#include "dialog_actions.h"

#include "platform/ui_controls.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

#include <memory>

namespace soak {

namespace {

// A cell of the mixing dialog that every model shows.
constexpr int kFirstMixCellId = ChInputVolEditIds[0][0];

void Press(UINT vk) {
  platform::test::PressKey(vk);
}

}  // namespace

HWND DialogActions::DialogAbove() const {
  HWND top = platform::test::TopModalWindow();
  return top == Main() ? nullptr : top;
}

Step DialogActions::OpenWith(std::function<bool()> clickable, std::function<void()> click, int childId,
                             const std::string& what) {
  // A click that reaches its window while the read's progress window opens above it is lost: it
  // is made again each second while its window is on top and the dialog has not opened.
  auto ticks = std::make_shared<int>(0);
  return [this, clickable, click, childId, what, ticks] {
    HWND dialog = DialogAbove();
    if (dialog && platform::test::FindChild(dialog, childId)) return true;
    if (*ticks % 50 == 0 && clickable()) click();
    if (++*ticks < 1500) return false;
    std::string children;
    for (HWND child = dialog ? GetWindow(dialog, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT))
      children += " " + std::to_string(GetDlgCtrlID(child));
    Faults.push_back(what + " did not open (" +
                     (dialog ? "the window above holds" + children : "no window above") + ")");
    Queue.Clear();
    return true;
  };
}

Step DialogActions::OpenFromMainWindow(int buttonId, int childId, const std::string& what) {
  return OpenWith([this] { return DialogAbove() == nullptr; },
                  [this, buttonId] {
                    platform::test::ClickWindow(platform::test::FindChild(Main(), buttonId), POINT{4, 4});
                  },
                  childId, what);
}

Step DialogActions::WaitForMainWindowOnTop(const std::string& what, int maxTicks) {
  auto left = std::make_shared<int>(maxTicks);
  return [this, what, left] {
    HWND above = DialogAbove();
    if (!above) return true;
    // The rename dialog that a double click on a select button opens is cancelled; every other
    // window above (the progress window) closes by itself.
    HWND cancel = platform::test::FindChild(above, IDCANCEL);
    if (cancel && platform::test::FindChild(above, kNewChannelNameEditId) && *left % 50 == 0)
      platform::test::ClickWindow(cancel, POINT{4, 4});
    if (--*left > 0) return false;
    std::string children;
    for (HWND child = GetWindow(DialogAbove(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children += " " + std::to_string(GetDlgCtrlID(child));
    Faults.push_back(what + " did not close (the window above holds" + children + ")");
    Queue.Clear();
    return true;
  };
}

Step DialogActions::CloseWith(int id, const std::string& what) {
  // A click that reaches the dialog while the read's progress window opens above it is lost:
  // the button is clicked again each second while the dialog stays.
  auto ticks = std::make_shared<int>(0);
  return [this, id, what, ticks] {
    HWND dialog = DialogAbove();
    if (!dialog) return true;
    HWND control = platform::test::FindChild(dialog, id);
    if (control && *ticks % 50 == 0) platform::test::ClickWindow(control, POINT{4, 4});
    if (++*ticks < 1500) return false;
    Faults.push_back(what + " did not close");
    Queue.Clear();
    return true;
  };
}

Step DialogActions::ClickInDialog(int id) {
  // The read's progress window may stand above the dialog for a while (a link that came back
  // while the dialog was open): the click waits for the dialog's control.
  auto left = std::make_shared<int>(1500);
  return [this, id, left] {
    HWND dialog = DialogAbove();
    if (HWND control = dialog ? platform::test::FindChild(dialog, id) : nullptr) {
      platform::test::ClickWindow(control, POINT{4, 4});
      return true;
    }
    if (--*left > 0) return false;
    Faults.push_back("no dialog with control " + std::to_string(id) + " to click");
    Queue.Clear();
    return true;
  };
}

Step DialogActions::CloseWithEsc(int childId, const std::string& what) {
  auto ticks = std::make_shared<int>(0);
  return [this, childId, what, ticks] {
    HWND dialog = nullptr;
    for (HWND window : platform::test::TopLevelWindows())
      if (window != Main() && platform::test::Visible(window) && platform::test::FindChild(window, childId))
        dialog = window;
    if (!dialog) return true;
    // Above it the read's progress window may stand for a while; Esc goes to the dialog on top.
    if (DialogAbove() == dialog && *ticks % 50 == 0) Press(VK_ESCAPE);
    if (++*ticks < 1500) return false;
    Faults.push_back(what + " did not close on Esc");
    Queue.Clear();
    return true;
  };
}

void DialogActions::AddDialogEdits(Action& action, int n, std::vector<int> ignored,
                                   std::function<Action(HWND)> edit) {
  const int edits = 1 + Actions.Below(n);
  action.Text += ", " + std::to_string(edits) + " edits in it";
  if (!edit) edit = [this, ignored](HWND dialog) { return Actions.RandomEdit(dialog, ignored); };
  for (int i = 0; i < edits; ++i) {
    action.Steps.push_back([this, edit] {
      HWND dialog = DialogAbove();
      if (!dialog) return true;
      Action planned = edit(dialog);
      Log("  in the dialog: " + planned.Text);
      Queue.AddFront(std::move(planned.Steps));
      return true;
    });
  }
  action.Steps.push_back(Wait(2));
}

Action DialogActions::FilterDialog() {
  Action action{"open the filter dialog", {}};
  // A click on the main window goes nowhere while the read's progress window is above it.
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(OpenWith(
      [this] { return DialogAbove() == nullptr; },
      [this] {
        // Its launcher is hidden in the main window: the click as the
        // button would send it.
        ::PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(kFilterSetupButtonId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(platform::test::FindChild(Main(), kFilterSetupButtonId)));
      },
      kLowPassSlopeComboId, "the filter dialog"));
  AddDialogEdits(action, 4, {IDOK, IDCANCEL});
  action.Steps.push_back(CloseWith(IDCANCEL, "the filter dialog"));
  return action;
}

Action DialogActions::SetupDialog(bool factoryReset) {
  Action action{"open the setup dialog", {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(OpenFromMainWindow(kSetupButtonId, kSetupLevelEditId, "the setup dialog"));
  // The language choice writes the program's settings, the firmware and About buttons lead
  // elsewhere: left alone.
  AddDialogEdits(action, 3,
                 {IDOK, IDCANCEL, kSetupFirmwareButtonId, kSetupFactoryResetButtonId, kSetupAboutButtonId,
                  kSetupLanguageComboId});
  if (factoryReset) {
    action.Text += ", then its factory reset";
    action.Steps.push_back(CloseWith(kSetupFactoryResetButtonId, "the setup dialog"));
  } else {
    action.Steps.push_back(CloseWith(IDCANCEL, "the setup dialog"));
  }
  return action;
}

Action DialogActions::WalkMixingCells(HWND dialog) {
  std::vector<FoundControl> cells = FindControls(dialog, {IDOK, IDCANCEL});
  std::erase_if(cells, [](const FoundControl& c) { return c.Kind != ControlKind::kNumberBox; });
  if (cells.empty()) return Action{"no cell to walk from", {Wait(1)}};
  const FoundControl& from = cells[Actions.Below(static_cast<int>(cells.size()))];
  const RECT r = platform::test::ClientRectOnScreen(from.Window);
  const POINT inside{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  Action action{"walk from cell " + std::to_string(from.Id),
                {Do([window = from.Window, inside] { platform::test::ClickWindow(window, inside); })}};
  static constexpr UINT kMoves[] = {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT};
  static constexpr const char* kMoveNames[] = {" Left", " Right", " PageUp", " PageDown"};
  const int moves = 1 + Actions.Below(4);
  for (int i = 0; i < moves; ++i) {
    const int move = Actions.Below(4);
    action.Text += kMoveNames[move];
    action.Steps.push_back(Do([key = kMoves[move]] { Press(key); }));
  }
  if (Actions.Chance(0.5)) {
    // The cell the walk ended in holds the focus: the text goes there.
    const std::wstring text = Actions.TextFor(from.Window, from.Id);
    action.Text += ", type a level and Enter";
    action.Steps.push_back(Do([text] {
      platform::test::SetKeyState(false, true);
      Press('A');
      platform::test::SetKeyState(false, false);
      platform::test::TypeText(text.c_str());
      Press(VK_RETURN);
    }));
  } else {
    const int steps = 1 + Actions.Below(5);
    const UINT key = Actions.Chance(0.5) ? VK_UP : VK_DOWN;
    action.Text += (key == VK_UP ? ", up x" : ", down x") + std::to_string(steps);
    for (int i = 0; i < steps; ++i) action.Steps.push_back(Do([key] { Press(key); }));
  }
  return action;
}

Action DialogActions::MixingDialog(Step checkInside) {
  Action action{"open the input mixing dialog", {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(OpenFromMainWindow(kInputVolButtonId, kFirstMixCellId, "the mixing dialog"));
  AddDialogEdits(action, 6, {IDOK, IDCANCEL}, [this](HWND dialog) {
    return Actions.Chance(0.3) ? WalkMixingCells(dialog) : Actions.RandomEdit(dialog, {IDOK, IDCANCEL});
  });
  if (Actions.Chance(0.75)) {
    // Enter commits the cell in focus and leaves the dialog open.
    action.Text += ", Enter, checked";
    action.Steps.push_back(Do([] { Press(VK_RETURN); }));
    action.Steps.push_back(Wait(2));
    action.Steps.push_back(std::move(checkInside));
  }
  if (Actions.Chance(0.5)) {
    action.Text += ", closed with Esc";
    action.Steps.push_back(CloseWithEsc(kFirstMixCellId, "the mixing dialog"));
  } else {
    action.Text += ", closed with its Cancel button";
    action.Steps.push_back(CloseWith(IDCANCEL, "the mixing dialog"));
  }
  return action;
}

Action DialogActions::FileDialogAction(const std::string& text, int button, int slotDialogChild) {
  Action action{text, {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(OpenFromMainWindow(kFileButtonId, kFileTitleId, "the file dialog"));
  if (slotDialogChild == 0) {
    // The file dialog closes as its action starts.
    action.Steps.push_back(CloseWith(button, "the file dialog"));
    return action;
  }
  action.Steps.push_back(OpenWith(
      [this] {
        HWND dialog = DialogAbove();
        return dialog && platform::test::FindChild(dialog, kFileTitleId);
      },
      [this, button] {
        platform::test::ClickWindow(platform::test::FindChild(DialogAbove(), button), POINT{4, 4});
      },
      slotDialogChild, "the slot dialog"));
  return action;
}

std::vector<Step> DialogActions::ChooseSlot(int slot) {
  auto left = std::make_shared<int>(100);
  return {ClickInDialog(kSlotComboId),
          // The slot by the keys of its dropped list.
          [this, slot, left] {
            HWND dialog = DialogAbove();
            HWND combo = dialog ? platform::test::FindChild(dialog, kSlotComboId) : nullptr;
            if (combo && platform::test::ComboDropList(combo)) {
              Press(VK_HOME);
              for (int i = 0; i < slot; ++i) Press(VK_DOWN);
              Press(VK_RETURN);
              return true;
            }
            if (--*left > 0) return false;
            Faults.push_back("the slot list did not drop");
            Queue.Clear();
            return true;
          },
          Wait(1),
          [this, slot] {
            HWND dialog = DialogAbove();
            HWND combo = dialog ? platform::test::FindChild(dialog, kSlotComboId) : nullptr;
            if (!combo || platform::test::ComboSelection(combo) != slot) {
              Faults.push_back("the slot list did not take slot " + std::to_string(slot));
              Queue.Clear();
            }
            return true;
          }};
}

Action DialogActions::StorePreset(int slot, const std::wstring& name) {
  Action action =
      FileDialogAction("store the preset in slot " + std::to_string(slot), kSaveDspButtonId, kSlotComboId);
  for (Step& step : ChooseSlot(slot)) action.Steps.push_back(std::move(step));
  // The name typed over the one shown.
  action.Steps.push_back(ClickInDialog(kNameEditId));
  action.Steps.push_back(Do([name] {
    platform::test::SetKeyState(false, true);
    platform::test::PressKey('A');
    platform::test::SetKeyState(false, false);
    platform::test::TypeText(name.c_str());
  }));
  action.Steps.push_back(ClickInDialog(IDOK));
  action.Steps.push_back(WaitForMainWindowOnTop("the store dialog"));
  return action;
}

Action DialogActions::RefusedStore() {
  Action action = FileDialogAction("store a preset while the master volume is OFF", kSaveDspButtonId);
  action.Steps.push_back(WaitForMainWindowOnTop("the file dialog"));
  return action;
}

Action DialogActions::RecallPreset(int slot) {
  Action action =
      FileDialogAction("recall the preset of slot " + std::to_string(slot), kLoadDspButtonId, kSlotComboId);
  for (Step& step : ChooseSlot(slot)) action.Steps.push_back(std::move(step));
  action.Steps.push_back(ClickInDialog(IDOK));
  action.Steps.push_back(WaitForMainWindowOnTop("the recall dialog"));
  return action;
}

Action DialogActions::SavePresetFile() {
  Action action = FileDialogAction("save the preset file", kSavePcButtonId);
  action.Steps.push_back(WaitForMainWindowOnTop("the file dialog"));
  return action;
}

Action DialogActions::LoadPresetFile() {
  Action action = FileDialogAction("load the preset file", kLoadPcButtonId);
  action.Steps.push_back(WaitForMainWindowOnTop("the file dialog"));
  return action;
}

Action DialogActions::ResetAll(std::function<int()> boxesAnswered) {
  Action action{"Reset All", {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  auto before = std::make_shared<int>(0);
  auto ticks = std::make_shared<int>(0);
  action.Steps.push_back(Do([boxesAnswered, before] { *before = boxesAnswered(); }));
  // A click that reaches the window while the read's progress window opens above it is lost: it
  // is made again each second while the main window is on top and its question has not come.
  action.Steps.push_back([this, boxesAnswered, before, ticks] {
    if (boxesAnswered() > *before) return true;
    if (*ticks % 50 == 0 && DialogAbove() == nullptr)
      platform::test::ClickWindow(platform::test::FindChild(Main(), kResetAllButtonId), POINT{6, 6});
    if (++*ticks < 1500) return false;
    Faults.push_back("Reset All asked nothing");
    Queue.Clear();
    return true;
  });
  return action;
}

Action DialogActions::CloseStrayDialog(HWND dialog) {
  return Action{"close a dialog nobody waits for",
                {Do([] { Press(VK_ESCAPE); }), Wait(5), Do([this, dialog] {
                   if (DialogAbove() == dialog) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
                 }),
                 Wait(5)}};
}

}  // namespace soak
