#include "dialog_actions.h"

#include "platform/ui_controls.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

#include <memory>

namespace soak {

namespace {

void Press(UINT vk) {
  platform::test::PressKey(vk);
}

}  // namespace

HWND DialogActions::DialogAbove() const {
  HWND top = platform::test::TopModalWindow();
  return top == Main() ? nullptr : top;
}

Step DialogActions::WaitForDialogWith(int childId, const std::string& what, int maxTicks) {
  auto left = std::make_shared<int>(maxTicks);
  return [this, childId, what, left] {
    HWND dialog = DialogAbove();
    if (dialog && platform::test::FindChild(dialog, childId)) return true;
    if (--*left > 0) return false;
    Faults.push_back(what + " did not open");
    Queue.Clear();
    return true;
  };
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

void DialogActions::AddDialogEdits(Action& action, int n, std::vector<int> ignored) {
  const int edits = 1 + Actions.Below(n);
  action.Text += ", " + std::to_string(edits) + " edits in it";
  for (int i = 0; i < edits; ++i) {
    action.Steps.push_back([this, ignored] {
      HWND dialog = DialogAbove();
      if (!dialog) return true;
      Action edit = Actions.RandomEdit(dialog, ignored);
      Log("  in the dialog: " + edit.Text);
      Queue.AddFront(std::move(edit.Steps));
      return true;
    });
  }
  action.Steps.push_back(Wait(2));
}

Action DialogActions::FilterDialog() {
  Action action{"open the filter dialog", {}};
  // A click on the main window goes nowhere while the read's progress window is above it.
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(Do([this] {
    // Its launcher is hidden in the main window: the click as the button would send it.
    ::PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(kFilterSetupButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(platform::test::FindChild(Main(), kFilterSetupButtonId)));
  }));
  action.Steps.push_back(WaitForDialogWith(kLowPassSlopeComboId, "the filter dialog"));
  AddDialogEdits(action, 4, {IDOK, IDCANCEL});
  action.Steps.push_back(CloseWith(IDCANCEL, "the filter dialog"));
  return action;
}

Action DialogActions::SetupDialog(bool factoryReset) {
  Action action{"open the setup dialog", {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(Do([this] {
    platform::test::ClickWindow(platform::test::FindChild(Main(), kSetupButtonId), POINT{4, 4});
  }));
  action.Steps.push_back(WaitForDialogWith(kSetupLevelEdit, "the setup dialog"));
  // The language choice writes the program's settings, the firmware and About buttons lead
  // elsewhere: left alone.
  AddDialogEdits(action, 3,
                 {IDOK, IDCANCEL, kSetupFirmwareButton, kSetupFactoryResetButton, kSetupAboutButton,
                  kSetupLanguageCombo});
  if (factoryReset) {
    action.Text += ", then its factory reset";
    action.Steps.push_back(CloseWith(kSetupFactoryResetButton, "the setup dialog"));
  } else {
    action.Steps.push_back(CloseWith(IDCANCEL, "the setup dialog"));
  }
  return action;
}

Action DialogActions::FileDialogAction(const std::string& text, int button) {
  Action action{text, {}};
  action.Steps.push_back(WaitForMainWindowOnTop("the window above the main window"));
  action.Steps.push_back(Do([this] {
    platform::test::ClickWindow(platform::test::FindChild(Main(), kFileButtonId), POINT{4, 4});
  }));
  action.Steps.push_back(WaitForDialogWith(kFileTitleId, "the file dialog"));
  action.Steps.push_back(ClickInDialog(button));
  return action;
}

std::vector<Step> DialogActions::ChooseSlot(int slot) {
  auto left = std::make_shared<int>(100);
  return {ClickInDialog(kSlotCombo),
          // The slot by the keys of its dropped list.
          [this, slot, left] {
            HWND dialog = DialogAbove();
            HWND combo = dialog ? platform::test::FindChild(dialog, kSlotCombo) : nullptr;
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
            HWND combo = dialog ? platform::test::FindChild(dialog, kSlotCombo) : nullptr;
            if (!combo || platform::test::ComboSelection(combo) != slot) {
              Faults.push_back("the slot list did not take slot " + std::to_string(slot));
              Queue.Clear();
            }
            return true;
          }};
}

Action DialogActions::StorePreset(int slot, const std::wstring& name) {
  Action action = FileDialogAction("store the preset in slot " + std::to_string(slot), kSaveDspButtonId);
  action.Steps.push_back(WaitForDialogWith(kSlotCombo, "the store dialog"));
  for (Step& step : ChooseSlot(slot)) action.Steps.push_back(std::move(step));
  // The name typed over the one shown.
  action.Steps.push_back(ClickInDialog(kNameEdit));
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
  Action action = FileDialogAction("recall the preset of slot " + std::to_string(slot), kLoadDspButtonId);
  action.Steps.push_back(WaitForDialogWith(kSlotCombo, "the recall dialog"));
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

Action DialogActions::CloseStrayDialog(HWND dialog) {
  return Action{"close a dialog nobody waits for",
                {Do([] { Press(VK_ESCAPE); }), Wait(5), Do([this, dialog] {
                   if (DialogAbove() == dialog) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
                 }),
                 Wait(5)}};
}

}  // namespace soak
