// One check that the main window shows what the parameter model holds, control by control, as a
// user sees it: a column for each output of the device's model and none for the others; the
// selected output's EQ boxes and band sliders and bypass buttons; for every shown output its
// level box and fader, mute and phase buttons, link button, delay box, name on its select button
// and routing cells; the master box, fader and mute; the crossover boxes and lists; the source
// list and the high-level mix switch; and the curve view's data of every output (the overlays
// too). Owner-drawn buttons are judged by their pixels on the screen against the face the model
// gives them, faders by their position and where their thumb stands.
//
// A box the user is typing in keeps the typed text until it is committed: the box with the
// focus whose text was typed and not since rewritten is left out, and a typed text left in a box
// after its commit agrees when it reads as the same number.
#pragma once

#include "app/veltradlg.h"
#include "test_patience.h"

#include <chrono>
#include <string>
#include <vector>

namespace main_window_test {

struct Disagreement {
  int ControlId = 0;
  // The control, in words: "gain box of band 4", "level fader of CH3".
  std::string What;
  // What the control shows and what the model holds, as the control would show it (UTF-8).
  std::string Shown;
  std::string Held;
};

// Every control of the window that shows something else than the model holds. Paints what is
// waiting to be painted first; call on the UI thread, inside the window's loop.
std::vector<Disagreement> WindowDisagreements(CVeltraDlg& window);

// "control 1098 (gain box of band 1) shows '1.0' where the model holds '0.0'", one line each.
std::string Describe(const std::vector<Disagreement>& disagreements);

// A step of a window's script that waits for the window to agree with the model (its timers
// bring the curve view and the labels along within a few ticks): true once it agrees, or once
// the patience has run out, when every disagreement left is a test failure naming the place.
class AgreementWait {
 public:
  explicit AgreementWait(CVeltraDlg& window, std::string where,
                         std::chrono::milliseconds patience = TestPatience());
  bool operator()();
  bool Agreed() const { return Done && Left.empty(); }

 private:
  CVeltraDlg& Window;
  std::string Where;
  std::chrono::milliseconds Patience;
  std::chrono::steady_clock::time_point Deadline{};
  bool Started = false;
  bool Done = false;
  std::vector<Disagreement> Left;
};

}  // namespace main_window_test
