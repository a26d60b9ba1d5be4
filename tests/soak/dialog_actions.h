// The program's dialogs worked as a user works them, from the main window: the filter dialog,
// the file dialog with its four preset actions, Reset All and its question, and any dialog
// nobody waits for, closed.
#pragma once

#include "platform/wnd.h"
#include "window_actions.h"

#include <functional>
#include <string>
#include <vector>

namespace soak {

class DialogActions {
 public:
  // faults collects what went wrong on the way (a dialog that never opened or never closed); log
  // hears of each edit planned inside a dialog.
  DialogActions(CWnd& mainWindow, WindowActions& actions, StepQueue& queue, std::vector<std::string>& faults,
                std::function<void(std::string)> log)
      : MainWindow(mainWindow), Actions(actions), Queue(queue), Faults(faults), Log(std::move(log)) {}

  // Opens the filter dialog, makes one to four edits in it and closes it.
  Action FilterDialog();
  // Opens the setup dialog, makes one to three edits in it (its level box, its no-signal mute
  // switch) and closes it, or leaves it through its factory reset button.
  Action SetupDialog(bool factoryReset);
  // Opens the input mixing dialog from its button, makes one to six edits in its cells (some of
  // them walks from cell to cell with the arrow and page keys) and closes it with Esc or its
  // Cancel button. Unless the dialog is closed at once after its edits, Enter commits the cell
  // in focus and checkInside runs with the dialog still open.
  Action MixingDialog(Step checkInside);
  // Device presets through the file dialog: the slot chosen and the name typed.
  Action StorePreset(int slot, const std::wstring& name);
  Action RecallPreset(int slot);
  // The store asked for while the window refuses it: no slot dialog opens.
  Action RefusedStore();
  // The preset file through the file dialog; the file dialog's reply names the file.
  Action SavePresetFile();
  Action LoadPresetFile();
  // Reset All from its button, until the question it asks has been answered (by the test's
  // message box reply): boxesAnswered counts the boxes answered so far.
  Action ResetAll(std::function<int()> boxesAnswered);

  // The modal window above the main window, or nullptr.
  HWND DialogAbove() const;
  // Closes a dialog above the main window that no action waits for: Esc, then WM_CLOSE.
  Action CloseStrayDialog(HWND dialog);

 private:
  // Clicks (again each second while clickable says the click can reach its window) until a dialog
  // above the main window holds the child; gives up (a fault, the rest of the action dropped)
  // after 30 s.
  Step OpenWith(std::function<bool()> clickable, std::function<void()> click, int childId,
                const std::string& what);
  Step OpenFromMainWindow(int buttonId, int childId, const std::string& what);
  Step WaitForMainWindowOnTop(const std::string& what, int maxTicks = 1500);
  Step ClickInDialog(int id);
  // Clicks the button of the dialog above until that dialog has closed.
  Step CloseWith(int id, const std::string& what);
  // Presses Esc while the dialog holding the child is on top, until it has closed.
  Step CloseWithEsc(int childId, const std::string& what);
  // A click into a random shown cell of the mixing dialog, a few moves with the arrow and page
  // keys, and a level typed or stepped where the walk ended.
  Action WalkMixingCells(HWND dialog);
  // Drops the slot list of the open slot dialog and picks the slot with its keys.
  std::vector<Step> ChooseSlot(int slot);
  // The file dialog opened and its button clicked; with slotDialogChild, until the slot dialog
  // holding that child has opened.
  Action FileDialogAction(const std::string& text, int button, int slotDialogChild = 0);
  // One to n random edits in the dialog above the main window, except through the ignored ids,
  // or each planned by edit once the dialog is open.
  void AddDialogEdits(Action& action, int n, std::vector<int> ignored, std::function<Action(HWND)> edit = {});

  HWND Main() const { return MainWindow.GetSafeHwnd(); }

  CWnd& MainWindow;
  WindowActions& Actions;
  StepQueue& Queue;
  std::vector<std::string>& Faults;
  std::function<void(std::string)> Log;
};

}  // namespace soak
