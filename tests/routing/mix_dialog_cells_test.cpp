// The cells of the input mixing dialog: a level set by key, wheel, typed text and slider lands
// in the MixLevels slot of its input's shown place and in no other; the cells' texts and sliders
// follow; the focus moves between cells and wraps at the grid's edges; Enter keeps the dialog
// open and Esc and Cancel close it; messages that name no cell change nothing.
#include "mix_dialog_fixture.h"

#include "ui/window_messages.h"

#include <cstring>
#include <string>

namespace mix_dialog_test {
namespace {

// One cell under test. Input is the input's index and picks the cell's controls, while Slot is the
// column in MixLevels. They mostly differ: Hi.7 is input 12 but stands in slot 6. Only the first
// case has the same number for both, so code that mixes them up fails in the other five.
struct CellCase {
  const char* Name;
  int Output;
  int Input;
  int Slot;  // its place in InputDisplayOrder
};
const CellCase kCells[] = {
    {"CH1 Hi.1", 0, 0, 0},   {"CH3 AUX1", 2, 6, 8},     {"CH9 Hi.7", 8, 12, 6},
    {"CH5 AUX3", 4, 14, 10}, {"CH12 BT-R", 11, 11, 15}, {"CH10 Opt-L", 9, 8, 12},
};

using MixLevelTable = int[12][16];

// Every level but the one named as it was.
void ExpectOnlyChanged(const MixLevelTable& before, int output, int slot) {
  // Checks 191 of the 192 levels. The one named is left to the caller, which knows what it should
  // have become.
  for (int o = 0; o < 12; ++o)
    for (int s = 0; s < 16; ++s)
      if (o != output || s != slot) {
        EXPECT_EQ(Model.MixLevels[o][s], before[o][s]) << "CH" << o + 1 << " slot " << s;
      }
}

// Starts each test on a twelve-channel model with a known level in every slot and a copy of the
// table to compare with.
class MixCells : public MixDialogTest {
 protected:
  void SetUp() override {
    MixDialogTest::SetUp();
    UseModel(2);
    // A level of its own in every slot, so that a write to the wrong one shows.
    for (int o = 0; o < 12; ++o)
      for (int s = 0; s < 16; ++s) Model.MixLevels[o][s] = (o * 16 + s) % 50 + 5;
    // The levels run from 5 to 54, which leaves room to step either way without meeting the bounds
    // 0 and 60. CH3 slot 8 gets (2 * 16 + 8) % 50 + 5 = 45. The copy is taken after the fill, so
    // it holds these levels.
    std::memcpy(Before, Model.MixLevels, sizeof Before);
  }
  // The table as it was before the action under test. A test that prepares levels of its own in a
  // loop copies it again, or writes the copy back.
  MixLevelTable Before;
};

TEST_F(MixCells, OnOpeningEveryCellShowsItsLevelAndTheFirstCellHasTheFocusWithItsTextSelected) {
  // Three special levels, set before the dialog opens because it reads them on opening: the loud
  // end, the quiet end, and one beyond the range.
  Model.MixLevels[0][0] = 0;
  // The slot lookup takes the input as a single bit, whereas Edit and Slider below take the index
  // 9 for the same input.
  Model.MixLevels[1][InputBitToMixSlot(1 << 9)] = 60;
  Model.MixLevels[2][3] = 75;
  WithDialog([&](ScriptedMixDialog& d) {
    EXPECT_TRUE(AllSelected(Edit(d, 0, 0)));
    EXPECT_EQ(Text(Edit(d, 0, 0)), L"0dB");
    EXPECT_EQ(SliderPos(Slider(d, 0, 0)), 0);
    EXPECT_EQ(Text(Edit(d, 1, 9)), L"-60dB");
    EXPECT_EQ(SliderPos(Slider(d, 1, 9)), 60);
    EXPECT_EQ(Text(Edit(d, 2, 3)), L"") << "a level above 60 shows no text";
    EXPECT_EQ(SliderPos(Slider(d, 2, 3)), 60) << "and the slider at its end";
    for (const CellCase& c : kCells) {
      const int level = Model.MixLevels[c.Output][c.Slot];
      EXPECT_EQ(Text(Edit(d, c.Output, c.Input)), LevelText(level)) << c.Name;
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), level) << c.Name;
    }
  });
}

TEST_F(MixCells, UpAndDownStepTheCellsOwnSlotAndStopAtTheBounds) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.Name);
    // Levels count downwards in dB, so 59 means -59dB and Down raises the number. One step reaches
    // the end at 60, the second must change nothing, and three steps up give 57. Had the second
    // Down been counted beyond the end, the result would be 58.
    Model.MixLevels[c.Output][c.Slot] = 59;
    // Copied again on every round, because the round before left its own cell at 57.
    std::memcpy(Before, Model.MixLevels, sizeof Before);
    WithDialog([&](ScriptedMixDialog& d) {
      HWND edit = Edit(d, c.Output, c.Input);
      Click(edit);
      Press(VK_DOWN);
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 60);
      EXPECT_EQ(Text(edit), L"-60dB");
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), 60);
      Press(VK_DOWN);
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 60) << "OFF is the end";
      for (int i = 0; i < 3; ++i) Press(VK_UP);
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 57);
      EXPECT_EQ(Text(edit), L"-57dB");
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), 57);
      EXPECT_TRUE(AllSelected(edit));
      ExpectOnlyChanged(Before, c.Output, c.Slot);
    });
  }
  // The other bound: 0 is the loudest level, and Up must not take it below zero.
  Model.MixLevels[0][0] = 0;
  WithDialog([&](ScriptedMixDialog& d) {
    Click(Edit(d, 0, 0));
    Press(VK_UP);
    EXPECT_EQ(Model.MixLevels[0][0], 0) << "0 dB is the other end";
    EXPECT_EQ(Text(Edit(d, 0, 0)), L"0dB");
  });
}

TEST_F(MixCells, AWheelNotchStepsTheFocusedCell) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.Name);
    Model.MixLevels[c.Output][c.Slot] = 10;
    std::memcpy(Before, Model.MixLevels, sizeof Before);
    WithDialog([&](ScriptedMixDialog& d) {
      HWND edit = Edit(d, c.Output, c.Input);
      Click(edit);
      const POINT at = platform::test::ClientPointOnScreen(edit, POINT{4, 4});
      // One notch is 120, and a negative turn lowers the sound as Down does. Two notches down and
      // one up take the level from 10 through 11 and 12 back to 11.
      platform::test::Wheel(-120, at);
      Pump();
      platform::test::Wheel(-120, at);
      Pump();
      platform::test::Wheel(120, at);
      Pump();
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 11);
      EXPECT_EQ(Text(edit), L"-11dB");
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), 11);
      EXPECT_TRUE(AllSelected(edit));
      ExpectOnlyChanged(Before, c.Output, c.Slot);
    });
  }
}

TEST_F(MixCells, TypedTextIsStoredOnEnterAndTheCellShowsTheModelsTextSelected) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.Name);
    // Puts back the starting levels, since the round before stored 12 in its cell. None of the six
    // cells starts at 12, so finding it there proves that the typed text was stored.
    std::memcpy(Model.MixLevels, Before, sizeof Before);
    WithDialog([&](ScriptedMixDialog& d) {
      HWND edit = Edit(d, c.Output, c.Input);
      Enter(edit, L"-12");
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 12);
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), 12);
      EXPECT_EQ(Text(edit), L"-12dB");
      EXPECT_TRUE(AllSelected(edit));
      ExpectOnlyChanged(Before, c.Output, c.Slot);
    });
  }
}

TEST_F(MixCells, RejectedOrUnchangedTextLeavesTheLevelAndShowsItAgain) {
  struct Typed {
    const wchar_t* Text;
    int Level;  // what is stored after it, from 7
  };
  // Accepted are "off" in upper or lower case, a minus with digits, a small "d" after them, and a
  // zero with or without the minus. A 7 means the text was refused, except for "-7", which names
  // the level already there. Note the near misses: "-5d" is taken but "-5D" and "-5dB" are not,
  // "5" lacks its minus, and "-60" is refused although "off" stores 60.
  const Typed typed[] = {{L"off", 60}, {L"OfF", 60}, {L"-05", 5}, {L"-5d", 5},  {L"-0", 0},
                         {L"0", 0},    {L"-60", 7},  {L"5", 7},   {L"-5dB", 7}, {L"-a", 7},
                         {L"abc", 7},  {L"", 7},     {L"-7", 7},  {L"-5D", 7}};
  const CellCase& c = kCells[1];
  for (const Typed& t : typed) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(t.Text).size()) + " chars");
    Model.MixLevels[c.Output][c.Slot] = 7;
    WithDialog([&](ScriptedMixDialog& d) {
      HWND edit = Edit(d, c.Output, c.Input);
      Click(edit);
      // Empty text has no characters to type, so the Delete key clears the cell instead.
      if (*t.Text == 0) {
        Press(VK_DELETE);
      } else {
        platform::test::TypeText(t.Text);
        Pump();
      }
      Press(VK_RETURN);
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], t.Level);
      EXPECT_EQ(SliderPos(Slider(d, c.Output, c.Input)), t.Level);
      // Whatever was typed, the cell goes back to the text of the stored level: "-05" ends as the
      // text for 5, and "abc" as the text for 7.
      EXPECT_EQ(Text(edit), LevelText(t.Level));
      EXPECT_TRUE(AllSelected(edit));
    });
  }
}

TEST_F(MixCells, LeavingACellCommitsItsTextAsEnterDoes) {
  WithDialog([&](ScriptedMixDialog& d) {
    HWND aux1 = Edit(d, 2, 6);
    Click(aux1);
    platform::test::TypeText(L"-33");
    Pump();
    // Clicking another cell takes the focus away, and that alone must store the text; Enter is not
    // pressed in this test.
    Click(Edit(d, 5, 0));
    EXPECT_EQ(Model.MixLevels[2][8], 33);
    EXPECT_EQ(Text(aux1), L"-33dB");
    EXPECT_EQ(SliderPos(Slider(d, 2, 6)), 33);
    // Typed, then moved away by a key: committed the same way.
    platform::test::TypeText(L"-44");
    Pump();
    // Right both commits CH6 and moves to CH7. The value must land in the cell being left, not in
    // the one that gets the focus.
    Press(VK_RIGHT);
    EXPECT_EQ(Model.MixLevels[5][0], 44);
    EXPECT_EQ(Text(Edit(d, 5, 0)), L"-44dB");
    EXPECT_TRUE(AllSelected(Edit(d, 6, 0)));
  });
}

TEST_F(MixCells, DraggingASliderStoresEveryPositionLiveAndShowsItInTheCellsText) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(c.Name);
    std::memcpy(Model.MixLevels, Before, sizeof Before);
    // Starts at 0 so that the thumb is at the left end and has the whole slider ahead of it.
    Model.MixLevels[c.Output][c.Slot] = 0;
    WithDialog([&](ScriptedMixDialog& d) {
      HWND slider = Slider(d, c.Output, c.Input);
      HWND edit = Edit(d, c.Output, c.Input);
      // The thumb is a child window of the slider, and its rectangle tells where to press.
      HWND thumb = GetWindow(slider, GW_CHILD);
      ASSERT_NE(thumb, nullptr);
      const RECT t = platform::test::WindowRect(thumb);
      const RECT s = platform::test::WindowRect(slider);
      POINT p{(t.left + t.right) / 2, (t.top + t.bottom) / 2};
      platform::test::MouseDown(p);
      Pump();
      std::vector<int> seen;
      // Four steps of an eighth cover half of the slider, so the end is not reached and each
      // position must be greater than the one before. The level is read after every move with the
      // button still down, so a slider that stored only on release would fail.
      for (int step = 0; step < 4; ++step) {
        p.x += (s.right - s.left) / 8;
        platform::test::MouseMoveTo(p);
        Pump();
        seen.push_back(Model.MixLevels[c.Output][c.Slot]);
        EXPECT_EQ(Text(edit), LevelText(seen.back()));
      }
      for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "stored while dragged";
      // On past the end: the cell reads -60dB.
      p.x = s.right + 40;
      platform::test::MouseMoveTo(p);
      platform::test::MouseUp(p);
      Pump();
      EXPECT_EQ(Model.MixLevels[c.Output][c.Slot], 60);
      EXPECT_EQ(Text(edit), L"-60dB");
      EXPECT_EQ(SliderPos(slider), 60);
      ExpectOnlyChanged(Before, c.Output, c.Slot);
    });
  }
}

TEST_F(MixCells, TheSlidersKeysStoreTheirPositionToo) {
  WithDialog([&](ScriptedMixDialog& d) {
    HWND slider = Slider(d, 2, 6);
    const int start = Model.MixLevels[2][8];
    Click(slider, POINT{1, 1});  // on the channel: one page towards the press
    const int afterPage = Model.MixLevels[2][8];
    EXPECT_EQ(afterPage, SliderPos(slider));
    // The test does not fix the size of a page; it asks that the level moved and agrees with the
    // slider. The start is 45, well away from 0, so a page to the left has room to move.
    EXPECT_NE(afterPage, start);
    Press(VK_RIGHT);
    // One step to the right adds 1 to the level, which makes the input quieter by 1 dB.
    EXPECT_EQ(Model.MixLevels[2][8], afterPage + 1);
    EXPECT_EQ(Text(Edit(d, 2, 6)), LevelText(afterPage + 1));
  });
}

// Where a key from a focused cell takes the focus.
struct NavCase {
  const char* Name;
  // The value for UseModel: the rows below use 0 for six channels, 2 for twelve and 3 for ten. Alt
  // is 1 for the alternative inputs.
  int Model;
  int Alt;
  int FromOutput, FromInput;
  UINT Key;
  int ToOutput, ToInput;
};
// Left and Right keep the input and wrap at the model's last channel: index 5, 9 or 11. Page Up
// and Page Down keep the channel and follow the shown order, not the input index. Hi.6 (5) leads
// to Hi.7 (12) with twelve channels, while with six Hi.4 (3) leads straight to AUX1 (6), as inputs
// 4 and 5 are not shown.
const NavCase kNavigation[] = {
    {"twelve: Right on CH12 to CH1", 2, 0, 11, 3, VK_RIGHT, 0, 3},
    {"twelve: Left on CH1 to CH12", 2, 0, 0, 3, VK_LEFT, 11, 3},
    {"twelve: Right in the middle", 2, 0, 4, 6, VK_RIGHT, 5, 6},
    {"twelve: Page Down on BT-R to Hi.1", 2, 0, 7, 11, VK_NEXT, 7, 0},
    {"twelve: Page Up on Hi.1 to BT-R", 2, 0, 7, 0, VK_PRIOR, 7, 11},
    {"twelve: Page Down on Hi.6 to Hi.7", 2, 0, 1, 5, VK_NEXT, 1, 12},
    {"twelve: Page Down on Hi.8 to AUX1", 2, 0, 1, 13, VK_NEXT, 1, 6},
    {"six: Left on CH1 to CH6", 0, 0, 0, 0, VK_LEFT, 5, 0},
    {"six: Right on CH6 to CH1", 0, 0, 5, 0, VK_RIGHT, 0, 0},
    {"six: Page Down on Hi.4 to AUX1", 0, 0, 2, 3, VK_NEXT, 2, 6},
    {"six: Page Up on AUX1 to Hi.4", 0, 0, 2, 6, VK_PRIOR, 2, 3},
    {"six: Page Down on AUX2 to AUX3", 0, 0, 2, 7, VK_NEXT, 2, 14},
    {"six, alternative inputs: Page Down on AUX2 to Opt-L", 0, 1, 2, 7, VK_NEXT, 2, 8},
    {"six, alternative inputs: Page Up on Opt-L to AUX2", 0, 1, 2, 8, VK_PRIOR, 2, 7},
    {"ten: Right on CH10 to CH1", 3, 0, 9, 0, VK_RIGHT, 0, 0},
    {"ten: Left on CH1 to CH10", 3, 0, 0, 0, VK_LEFT, 9, 0},
    {"ten: Page Down on AUX2 goes down to AUX3", 3, 0, 0, 7, VK_NEXT, 0, 14},
    {"ten: Page Down on AUX4 goes up to Opt-L", 3, 0, 0, 15, VK_NEXT, 0, 8},
    {"ten: Page Up on Opt-L goes back to AUX4", 3, 0, 0, 8, VK_PRIOR, 0, 15},
};

TEST_F(MixCells, KeysMoveTheFocusAlongTheRowOrTheShownOrderAndWrapAtTheEdges) {
  for (const NavCase& c : kNavigation) {
    SCOPED_TRACE(c.Name);
    UseModel(c.Model, c.Alt);
    WithDialog([&](ScriptedMixDialog& d) {
      Click(Edit(d, c.FromOutput, c.FromInput));
      Press(c.Key);
      // A cell that gets the focus has its text selected, so the selection shows where the focus
      // went.
      EXPECT_TRUE(AllSelected(Edit(d, c.ToOutput, c.ToInput)));
    });
  }
}

TEST_F(MixCells, MessagesThatNameNoCellChangeNothing) {
  WithDialog([&](ScriptedMixDialog& d) {
    HWND first = Edit(d, 0, 0);
    // The pairs are a channel and an input bit: a channel one past the last, no bit, two bits at
    // once, bit 16 when the inputs end at 15, and all bits set. The handler has to refuse them
    // before it uses them as an index into MixLevels.
    for (const auto& [output, bit] :
         {std::pair<WPARAM, LPARAM>{12, 1}, {0, 0}, {0, 3}, {0, 0x10000}, {0, -1}}) {
      EXPECT_EQ(d.SendMessage(WM_VALUE_ENTERED, output, bit), 0);
      EXPECT_EQ(d.SendMessage(WM_VALUE_STEPPED, output, bit), 0);
    }
    EXPECT_EQ(d.SendMessage(WM_FOCUS_NAV, VK_UP, 0), 0);
    EXPECT_TRUE(AllSelected(first)) << "another key moves nothing";
    HWND cancel = platform::test::FindChild(d.GetSafeHwnd(), IDCANCEL);
    // With the focus on the Cancel button there is no cell to start from, so even a valid
    // navigation key must leave the focus alone.
    SetFocus(cancel);
    EXPECT_EQ(d.SendMessage(WM_FOCUS_NAV, VK_RIGHT, 0), 0);
    EXPECT_EQ(platform::test::Focus(), cancel) << "no cell had the focus";
    // Compares the whole table without leaving out a cell, since none of the messages may store
    // anything.
    for (int o = 0; o < 12; ++o)
      for (int s = 0; s < 16; ++s) EXPECT_EQ(Model.MixLevels[o][s], Before[o][s]);
    EXPECT_EQ(Text(first), LevelText(Before[0][0]));
  });
}

TEST_F(MixCells, EnterKeepsTheDialogOpenAndEscClosesItKeepingWhatWasEntered) {
  const INT_PTR result = WithDialog([&](ScriptedMixDialog& d) {
    Enter(Edit(d, 3, 1), L"-21");
    EXPECT_TRUE(IsOpen(d)) << "Enter does not close";
    // Typed without a click in between: the dialog is still open and the cell still has the focus
    // after Enter, so -22 replaces the text there. It is not followed by Enter, which leaves the
    // storing to the loss of focus on Esc.
    platform::test::TypeText(L"-22");
    Pump();
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsOpen(d)) << "Esc closes";
  });
  // Closing by Esc reports IDCANCEL, yet that does not undo the entered levels; they were written
  // to the model at once.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Model.MixLevels[3][1], 22)
      << "the text typed before Esc is committed as the cell loses the focus";
}

TEST_F(MixCells, TheCancelButtonClosesTheDialog) {
  const INT_PTR result = WithDialog([&](ScriptedMixDialog& d) {
    // Presses the real button with the mouse instead of sending its command, so the click has to
    // reach the dialog by the usual way.
    Click(platform::test::FindChild(d.GetSafeHwnd(), IDCANCEL), POINT{10, 10});
    EXPECT_FALSE(IsOpen(d));
  });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
}  // namespace mix_dialog_test
