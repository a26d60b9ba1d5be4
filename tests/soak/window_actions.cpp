/*
 * Plans random user edits on a window as lists of small steps and runs those steps one per tick.
 * RandomEdit lists the usable controls, draws a kind by weight and then a control of that kind,
 * and hands it to the planner for the kind. The planner makes its random draws at once and returns
 * an Action whose steps hold their values by copy. StepQueue then works through the steps in
 * order. Drags and wheel turns use screen points fixed while planning, so the window has to stay
 * in place until they have run.
 */
#include "window_actions.h"

#include "edits/level_edit.h"
#include "platform/combobox.h"
#include "platform/ui_controls.h"
#include "platform/window_class.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

namespace soak {

namespace {

using platform::test::Button;
using platform::test::ClientPointOnScreen;

// The high-level mix level box of the setup dialog.

bool In(const int* ids, int count, int id) {
  return std::find(ids, ids + count, id) != ids + count;
}

template <std::size_t N>
bool In(const int (&ids)[N], int id) {
  return In(ids, static_cast<int>(N), id);
}

bool IsMatrixCell(int id) {
  for (const auto& row : MixButtonIds)
    if (std::find(row.begin(), row.end(), id) != row.end()) return true;
  return false;
}

// A client rectangle starts at 0,0, so callers use right and bottom as width and height.
RECT ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

std::string Describe(const char* what, int id) {
  return std::string(what) + " " + std::to_string(id);
}

std::wstring Printed(const wchar_t* format, double value) {
  wchar_t text[32];
  std::swprintf(text, std::size(text), format, value);
  return text;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

Step Key(UINT vk) {
  return Do([vk] { platform::test::PressKey(vk); });
}

Step ClickAt(HWND window, POINT client) {
  return Do([window, client] { platform::test::ClickWindow(window, client); });
}

}  // namespace

// Appends the steps behind those already queued. The action's Text is dropped, so a caller that
// wants it must read it first.
void StepQueue::Add(Action action) {
  for (Step& step : action.Steps) Steps.push_back(std::move(step));
}

// Keeps the given order: with c and d queued, adding a and b leaves a, b, c, d.
void StepQueue::AddFront(std::vector<Step> steps) {
  Steps.insert(Steps.begin(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void StepQueue::RunOne() {
  if (Steps.empty()) return;
  // The step leaves the queue before it runs, because it may itself call AddFront or Clear and so
  // change the deque. One that returns false goes back to the front and holds up the later steps,
  // so a step that has put others in front must return true.
  Step step = std::move(Steps.front());
  Steps.pop_front();
  if (!step()) Steps.push_front(std::move(step));
}

Step Do(std::function<void()> fn) {
  return [fn = std::move(fn)] {
    fn();
    return true;
  };
}

Step Wait(int ticks) {
  // The counter sits behind a shared pointer, so copies of the step count down together. Wait(2)
  // returns false at 2 and at 1 and true at 0: it holds the queue for two ticks and is done on the
  // third.
  auto left = std::make_shared<int>(ticks);
  return [left] { return (*left)-- <= 0; };
}

POINT MiddleOf(HWND window) {
  const RECT r = ClientRect(window);
  return ClientPointOnScreen(window, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// Walks the direct children, so the edit field inside a combo box isn't listed as a number box of
// its own. A control whose class and id fit no kind is left out.
std::vector<FoundControl> FindControls(HWND window, const std::vector<int>& ignored) {
  std::vector<FoundControl> found;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!platform::test::Visible(child) || !platform::test::Enabled(child)) continue;
    const int id = GetDlgCtrlID(child);
    if (std::find(ignored.begin(), ignored.end(), id) != ignored.end()) continue;
    const std::wstring cls = platform::GetWindowClassName(child);
    FoundControl control{child, id};
    // The curve view is the main window's static 1233; in the mixing dialog 1233 is a slider.
    if (id == kCurveViewId && cls == L"Static") {
      control.Kind = ControlKind::kCurveView;
    } else if (cls == L"Edit") {
      if (GetWindowLongW(child, GWL_STYLE) & ES_READONLY) continue;
      control.Kind = ControlKind::kNumberBox;
    } else if (cls == L"msctls_trackbar32") {
      control.Kind = ControlKind::kSlider;
    } else if (cls == L"ComboBox") {
      control.Kind = ControlKind::kCombo;
    } else if (cls == L"Button") {
      control.Kind = IsMatrixCell(id) ? ControlKind::kMatrixCell : ControlKind::kButton;
    } else {
      continue;
    }
    const RECT r = ClientRect(child);
    // Later draws such as Below(r.right) need a size of at least 1, and a click needs some area to
    // land on.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) continue;
    found.push_back(control);
  }
  return found;
}

// The weights belong to kinds, not controls, so many buttons are no likelier than one. The list
// must not be empty, since Below(0) has no valid range. With number boxes and buttons alone the
// total is 50; a pick of 35 passes the first 30, leaves 5, and 5 is below 20, so a button is
// chosen.
ControlKind WindowActions::PickKind(const std::vector<FoundControl>& controls) {
  struct Weight {
    ControlKind Kind;
    int Weight;
  };
  static constexpr Weight kWeights[] = {
      {ControlKind::kNumberBox, 30},  {ControlKind::kSlider, 15}, {ControlKind::kCombo, 10},
      {ControlKind::kMatrixCell, 15}, {ControlKind::kButton, 20}, {ControlKind::kCurveView, 10},
  };
  std::vector<Weight> present;
  int total = 0;
  for (const Weight& w : kWeights) {
    if (std::any_of(controls.begin(), controls.end(),
                    [&](const FoundControl& c) { return c.Kind == w.Kind; })) {
      present.push_back(w);
      total += w.Weight;
    }
  }
  int pick = Below(total);
  for (const Weight& w : present) {
    if (pick < w.Weight) return w.Kind;
    pick -= w.Weight;
  }
  return present.back().Kind;
}

Action WindowActions::RandomEdit(HWND window, const std::vector<int>& ignored) {
  const std::vector<FoundControl> controls = FindControls(window, ignored);
  if (controls.empty()) return Action{"nothing to work", {Wait(1)}};
  const ControlKind kind = PickKind(controls);
  std::vector<FoundControl> ofKind;
  std::copy_if(controls.begin(), controls.end(), std::back_inserter(ofKind),
               [kind](const FoundControl& c) { return c.Kind == kind; });
  const FoundControl& control = ofKind[Below(static_cast<int>(ofKind.size()))];
  switch (kind) {
    case ControlKind::kNumberBox: {
      Action action = EditNumberBox(control);
      // Now and then the box is left by a click into another box instead of a key.
      std::vector<FoundControl> boxes;
      std::copy_if(controls.begin(), controls.end(), std::back_inserter(boxes),
                   [](const FoundControl& c) { return c.Kind == ControlKind::kNumberBox; });
      if (Chance(0.2)) {
        const FoundControl& next = boxes[Below(static_cast<int>(boxes.size()))];
        action.Text += ", left by a click into box " + std::to_string(next.Id);
        action.Steps.push_back(ClickAt(next.Window, POINT{3, 3}));
      }
      return action;
    }
    case ControlKind::kSlider:
      return EditSlider(control);
    case ControlKind::kCombo:
      return EditCombo(control);
    case ControlKind::kCurveView:
      return DragInCurveView(control);
    case ControlKind::kMatrixCell:
    case ControlKind::kButton:
      return ClickButton(control);
  }
  return Action{"nothing to work", {Wait(1)}};
}

// Draws junk in 8 of 100 cases, otherwise a value that suits the box, and a whole number from 0 to
// 100 where no id matches. The level test has to stay ahead of the other id tests, or a mixing
// cell would get a value meant for another box.
std::wstring WindowActions::TextFor(HWND box, int id) {
  static const wchar_t* const kJunk[] = {L"",    L"abc",  L"-",   L"1.2.3", L"99999999", L"0x10", L" 5",
                                         L"--3", L"１２", L"OFF", L"1e3",   L"+7",       L"  ",   L"-0"};
  if (Chance(0.08)) return kJunk[Below(static_cast<int>(std::size(kJunk)))];
  auto between = [this](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(Random);
  };
  // The mixing dialog's cells share ids with the main window's boxes: a level box is known by
  // its class.
  if (dynamic_cast<LevelEdit*>(CWnd::FromHandlePermanent(box)) || In(GainEditIds, id) ||
      id == kMasterEditId || id == kSetupLevelEditId) {
    if (Chance(0.15)) return L"OFF";
    // Levels run from 0 to 65 and mostly get a minus sign. 0 has none, and about one in ten others
    // goes without, so 12 is typed instead of -12.
    const int level = Below(66);
    return level == 0 || Chance(0.1) ? std::to_wstring(level) : L"-" + std::to_wstring(level);
  }
  if (In(kFreqEditIds, id) || id == kLowCutEditId || id == kHighCutEditId) {
    // Mostly 20 to 20000; the other draws run from 1 to 30000 and can fall outside that range on
    // either side.
    const int hz = Chance(0.85) ? 20 + Below(19981) : 1 + Below(30000);
    return std::to_wstring(hz);
  }
  if (In(kBandGainEditIds, id)) return Printed(L"%.1f", between(-16.5, 16.5));
  if (In(kQEditIds, id)) return Printed(L"%.2f", between(0.02, 11.0));
  if (In(DelayEditIds, id))
    return Printed(Chance(0.5) ? L"%.3f" : L"%.1f", between(0, Chance(0.5) ? 13.0 : 430.0));
  return std::to_wstring(Below(101));
}

Action WindowActions::EditNumberBox(const FoundControl& box) {
  HWND window = box.Window;
  const RECT r = ClientRect(window);
  const POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Action action;
  // Modes 0 to 4 type a text, 5 to 7 step with the arrows, 8 turns the wheel and 9 moves on by key
  // before stepping.
  const int mode = Below(10);
  if (mode < 5) {
    const std::wstring text = TextFor(window, box.Id);
    const bool enter = Chance(0.8);
    action.Text =
        Describe("type into box", box.Id) + " \"" + Narrow(text) + "\"" + (enter ? " and Enter" : "");
    // The click gives the box the focus, and the A key under a modifier marks the old text so that
    // typing replaces it. The modifier is let go in the same step, or it would still be down for
    // the typed characters.
    action.Steps = {ClickAt(window, inside), Do([] {
                      platform::test::SetKeyState(false, true);
                      platform::test::PressKey('A');
                      platform::test::SetKeyState(false, false);
                    }),
                    Do([text] { platform::test::TypeText(text.c_str()); })};
    if (enter) action.Steps.push_back(Key(VK_RETURN));
    return action;
  }
  if (mode < 8) {
    const int presses = 1 + Below(6);
    const UINT key = Chance(0.5) ? VK_UP : VK_DOWN;
    const bool enter = Chance(0.5);
    action.Text = Describe("step box", box.Id) + (key == VK_UP ? " up x" : " down x") +
                  std::to_string(presses) + (enter ? " and Enter" : "");
    action.Steps = {ClickAt(window, inside)};
    for (int i = 0; i < presses; ++i) action.Steps.push_back(Key(key));
    if (enter) action.Steps.push_back(Key(VK_RETURN));
    return action;
  }
  if (mode < 9) {
    // Sign and size are drawn apart so that 0 can't come up: the result is -3 to -1 or 1 to 3.
    const int notches = (Chance(0.5) ? 1 : -1) * (1 + Below(3));
    action.Text = Describe("turn the wheel over box", box.Id) + " by " + std::to_string(notches);
    const POINT screen = ClientPointOnScreen(window, inside);
    action.Steps = {Do([screen] { platform::test::MouseMoveTo(screen); }),
                    Do([screen, notches] { platform::test::Wheel(notches * WHEEL_DELTA, screen); })};
    return action;
  }
  static constexpr UINT kMoves[] = {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT};
  const UINT move = kMoves[Below(4)];
  const UINT key = Chance(0.5) ? VK_UP : VK_DOWN;
  action.Text = Describe("move on from box", box.Id) + " with key " + std::to_string(move) + " and step it";
  // The step key and Enter go to whatever has the focus after the move key, which may no longer be
  // this box.
  action.Steps = {ClickAt(window, inside), Key(move), Key(key), Key(VK_RETURN)};
  return action;
}

Action WindowActions::EditSlider(const FoundControl& slider) {
  HWND window = slider.Window;
  const RECT client = ClientRect(window);
  const bool vertical = client.bottom - client.top > client.right - client.left;
  const RECT thumb = platform::test::TrackbarThumb(window);
  const POINT thumbMiddle{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  Action action;
  const int mode = Below(5);
  if (mode < 2) {
    const int length = vertical ? client.bottom : client.right;
    // A length of 100 gives -100 to 100. Counted from the thumb, that can carry the drag past
    // either end.
    const int by = Below(2 * length + 1) - length;
    action.Text = Describe("drag the thumb of slider", slider.Id) + " by " + std::to_string(by);
    const POINT from = ClientPointOnScreen(window, thumbMiddle);
    action.Steps = {Do([from] { platform::test::MouseMoveTo(from); }),
                    Do([from] { platform::test::MouseDown(from); })};
    for (int i = 1; i <= 3; ++i) {
      // Multiplying before dividing makes the last move land exactly on the end: for by = 50 the
      // moves are at 16, 33 and 50.
      const POINT to{from.x + (vertical ? 0 : by * i / 3), from.y + (vertical ? by * i / 3 : 0)};
      action.Steps.push_back(Do([to] { platform::test::MouseMoveTo(to); }));
    }
    const POINT end{from.x + (vertical ? 0 : by), from.y + (vertical ? by : 0)};
    action.Steps.push_back(Do([end] { platform::test::MouseUp(end); }));
    return action;
  }
  if (mode < 3) {
    const POINT at = vertical ? POINT{client.right / 2, Below(client.bottom)}
                              : POINT{Below(client.right), client.bottom / 2};
    action.Text = Describe("click slider", slider.Id) + " at " + std::to_string(vertical ? at.y : at.x);
    action.Steps = {ClickAt(window, at)};
    return action;
  }
  if (mode < 4) {
    static constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
    const int presses = 1 + Below(4);
    action.Text = Describe("keys on slider", slider.Id) + " x" + std::to_string(presses);
    // A press on the thumb without a move takes the focus and leaves the position.
    action.Steps = {ClickAt(window, thumbMiddle)};
    // Four draws in five leave out Home and End, the last two keys, so together they make up about
    // 5 of 100 presses.
    for (int i = 0; i < presses; ++i) action.Steps.push_back(Key(kKeys[Below(Chance(0.8) ? 6 : 8)]));
    return action;
  }
  const int notches = (Chance(0.5) ? 1 : -1) * (1 + Below(3));
  action.Text = Describe("turn the wheel over slider", slider.Id) + " by " + std::to_string(notches);
  const POINT screen = ClientPointOnScreen(window, thumbMiddle);
  action.Steps = {Do([screen] { platform::test::MouseMoveTo(screen); }),
                  Do([screen, notches] { platform::test::Wheel(notches * WHEEL_DELTA, screen); })};
  return action;
}

Action WindowActions::EditCombo(const FoundControl& combo) {
  HWND window = combo.Window;
  const RECT r = ClientRect(window);
  const POINT face{r.right / 3, r.bottom / 2};
  const int count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
  Action action;
  // Each variant starts by dropping the list; the two ticks let it open before the next step looks
  // for it or sends a key.
  action.Steps = {ClickAt(window, face), Wait(2)};
  const int mode = Below(10);
  // An empty combo fails this test and goes on to one of the key branches, so Below(count) isn't
  // called with 0.
  if (mode < 8 && count > 0) {
    const int item = Below(count);
    action.Text = Describe("pick from combo", combo.Id) + " item " + std::to_string(item);
    // The list is looked up and measured when the step runs, because it isn't dropped yet while
    // planning. If none is found, the step still counts as done.
    action.Steps.push_back([window, item] {
      HWND list = platform::test::ComboDropList(window);
      if (!list) return true;
      RECT itemRect{};
      static_cast<CListBox*>(CWnd::FromHandle(list))->GetItemRect(item, &itemRect);
      const RECT listClient = ClientRect(list);
      // An item scrolled out or cut off is not clicked; the list is closed instead. In a list 190
      // high, an item from 180 to 196 ends this way.
      if (itemRect.top < listClient.top || itemRect.bottom > listClient.bottom) {
        platform::test::PressKey(VK_ESCAPE);
        return true;
      }
      const POINT p = ClientPointOnScreen(
          list, POINT{(itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2});
      platform::test::MouseMoveTo(p);
      platform::test::Click(p);
      return true;
    });
  } else if (mode < 9) {
    action.Text = Describe("drop combo", combo.Id) + " and Esc";
    action.Steps.push_back(Key(VK_ESCAPE));
  } else {
    const UINT key = Chance(0.5) ? VK_UP : VK_DOWN;
    action.Text = Describe("drop combo", combo.Id) + (key == VK_UP ? ", Up" : ", Down") + " and Enter";
    action.Steps.push_back(Key(key));
    action.Steps.push_back(Key(VK_RETURN));
  }
  action.Steps.push_back(Wait(1));
  return action;
}

Action WindowActions::ClickButton(const FoundControl& button) {
  const RECT r = ClientRect(button.Window);
  const POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND window = button.Window;
  const char* what = button.Kind == ControlKind::kMatrixCell ? "click matrix cell" : "click button";
  // The double click is one step; two queued clicks would be at least a tick apart.
  if (Chance(0.08))
    return Action{Describe(what, button.Id) + " twice",
                  {Do([window, inside] { platform::test::DoubleClickWindow(window, inside); })}};
  return Action{Describe(what, button.Id), {ClickAt(window, inside)}};
}

Action WindowActions::DragInCurveView(const FoundControl& view) {
  HWND window = view.Window;
  const RECT r = ClientRect(window);
  const POINT from = ClientPointOnScreen(window, POINT{Below(r.right), Below(r.bottom)});
  if (Chance(0.2)) {
    const int notches = (Chance(0.5) ? 1 : -1) * (1 + Below(2));
    return Action{"turn the wheel over the curve view by " + std::to_string(notches),
                  {Do([from] { platform::test::MouseMoveTo(from); }),
                   Do([from, notches] { platform::test::Wheel(notches * WHEEL_DELTA, from); })}};
  }
  // Up to 100 across and 60 up or down from the start, so the drag can leave the view.
  const POINT to{from.x + Below(201) - 100, from.y + Below(121) - 60};
  Action action{
      "drag in the curve view from (" + std::to_string(from.x) + "," + std::to_string(from.y) + ") to (" +
          std::to_string(to.x) + "," + std::to_string(to.y) + ")",
      {Do([from] { platform::test::MouseMoveTo(from); }), Do([from] { platform::test::MouseDown(from); })}};
  for (int i = 1; i <= 4; ++i) {
    // Quarter points, counted from the start so that rounding doesn't add up: for a width of -90
    // the offsets are -22, -45, -67 and -90.
    const POINT at{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
    action.Steps.push_back(Do([at] { platform::test::MouseMoveTo(at); }));
  }
  action.Steps.push_back(Do([to] { platform::test::MouseUp(to); }));
  // The view is read back into the model by the curve timer.
  action.Steps.push_back(Wait(8));
  return action;
}

}  // namespace soak
