// What a user does to a window, drawn at random from a seeded generator: the controls are found
// on the window as it stands (visible and enabled children, by class and id) and worked through
// the display's input queue, as the screen's own mouse and keys would: clicks, drags, wheel
// turns, keys and typed text.
#pragma once

#include "platform/winuser.h"

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace soak {

// One piece of an action, run on one tick of the window's loop: true when done, false to be run
// again on the next tick (a step that waits for a window or for its input to be handled).
using Step = std::function<bool()>;

struct Action {
  std::string Text;
  std::vector<Step> Steps;
};

// The steps still to run, one per tick. A step may put further steps in front of the queue (an
// action planned on a dialog once it is open) and then reports itself done.
class StepQueue {
 public:
  void Add(Action action);
  void AddFront(std::vector<Step> steps);
  bool Empty() const { return Steps.empty(); }
  void RunOne();
  void Clear() { Steps.clear(); }

 private:
  std::deque<Step> Steps;
};

// A step that runs fn once.
Step Do(std::function<void()> fn);
// A step that lets the loop run for n ticks.
Step Wait(int ticks);

// The kinds of control an edit may go through.
enum class ControlKind { kNumberBox, kSlider, kCombo, kMatrixCell, kButton, kCurveView };

struct FoundControl {
  HWND Window = nullptr;
  int Id = 0;
  ControlKind Kind = ControlKind::kButton;
};

// The visible, enabled children of window that a user may work, except those ignored.
std::vector<FoundControl> FindControls(HWND window, const std::vector<int>& ignored);

class WindowActions {
 public:
  explicit WindowActions(std::mt19937_64& random) : Random(random) {}

  // One random edit through one of the controls, or an action that does nothing when the
  // window shows none.
  Action RandomEdit(HWND window, const std::vector<int>& ignored);
  // Edits of each kind.
  Action EditNumberBox(const FoundControl& box);
  Action EditSlider(const FoundControl& slider);
  Action EditCombo(const FoundControl& combo);
  Action ClickButton(const FoundControl& button);
  Action DragInCurveView(const FoundControl& view);

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Random) < p; }
  // A text a user might type into the box: mostly a value of its kind, sometimes out of range,
  // sometimes not a number at all.
  std::wstring TextFor(HWND box, int id);

 private:
  ControlKind PickKind(const std::vector<FoundControl>& controls);

  std::mt19937_64& Random;
};

// The middle of a window's client area on the screen.
POINT MiddleOf(HWND window);

}  // namespace soak
