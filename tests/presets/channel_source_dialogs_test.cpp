// The rename dialog of an output and the input source dialog, each run modal on its own: what
// they show when they open, what OK, Enter, Cancel and Esc give back, the sources they offer in
// both languages, and the rename dialog's colours on its ground.
#include "controls/skin_dialog.h"
#include "look/palette.h"
#include "platform/display.h"
#include "platform/modal.h"
#include "platform/paint_dc.h"
#include "platform/sys_colors.h"
#include "presets/inputaudiosource.h"
#include "presets/savechannelname.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"
#include "test_support/window_snapshot.h"
#include "ui/dpi.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>

namespace presets_test {
namespace {

using Entry = std::array<char, 20>;

Entry EntryOf(const std::string& bytes) {
  Entry entry{};
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), entry.size()), entry.begin());
  return entry;
}

// Runs the dialog modal; `act` runs inside its loop once it is up. The dialog's result.
// `act` ends the dialog by a posted message or its last input, which the dialog's loop handles
// after `act` has returned (its loop sees the end only when a message of its own comes in).
int RunModal(CDialog& dlg, const std::function<void(HWND)>& act) {
  platform::test::PostToUiThread([&] {
    platform::PumpPending();
    act(dlg.m_hWnd);
  });
  return static_cast<int>(dlg.DoModal());
}

// Ends the dialog as its Cancel button would, through its loop.
void EndNow(HWND dialog) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void ClickButton(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  RECT r;
  ::GetClientRect(button, &r);
  platform::test::ClickWindow(button, POINT{r.right / 2, r.bottom / 2});
}

using ChannelNameDialog = PresetsTest;

struct OldNameCase {
  int Output;
  std::string Bytes;
  LANGID Language;
  const wchar_t* Shown;
  const wchar_t* Title;
};

TEST_F(ChannelNameDialog, ShowsTheStoredNameWholeOrTheOutputsLabelAndStartsWithAnEmptyFocusedNewName) {
  const OldNameCase cases[] = {
      {11, "", 1033, L"CH12", L"CH12"},
      {0, "ABCDEFGHIJKLMNOPQRST", 1033, L"ABCDEFGHIJKLMNOPQRST", L"CH1"},
      {3, "\xC7\xB0\xD7\xF3", 2052, L"前左", L"CH4"},
      {6, "Sub", 2052, L"Sub", L"CH7"},
      {12, "", 1033, L"CH1", L"CH1"},
  };
  for (const OldNameCase& c : cases) {
    SetThreadUILanguage(c.Language);
    // One byte past the entry: never read.
    std::array<char, 21> stored{};
    const Entry entry = EntryOf(c.Bytes);
    std::copy(entry.begin(), entry.end(), stored.begin());
    stored[20] = 'X';
    CSaveChannelName dlg(c.Output, stored.data());
    CString shown, typed, title;
    bool newNameFocused = false;
    RunModal(dlg, [&](HWND d) {
      shown = platform::test::WindowText(::GetDlgItem(d, kOldChannelNameEditId));
      typed = platform::test::WindowText(::GetDlgItem(d, kNewChannelNameEditId));
      title = platform::test::WindowText(d);
      newNameFocused = platform::test::Focus() == ::GetDlgItem(d, kNewChannelNameEditId);
      EndNow(d);
    });
    EXPECT_EQ(shown, c.Shown) << "output " << c.Output;
    EXPECT_EQ(title, c.Title) << "output " << c.Output;
    EXPECT_TRUE(typed.IsEmpty());
    EXPECT_TRUE(newNameFocused);
  }
}

struct EndCase {
  const wchar_t* Typed;
  UINT Key;      // 0: a click on the button below
  int ButtonId;  // IDOK or IDCANCEL
  int Result;
  const wchar_t* NewName;
};

TEST_F(ChannelNameDialog, OkAndEnterGiveTheTypedNameOfAnyLengthCancelAndEscGiveNothing) {
  const EndCase cases[] = {
      {L"Tweeter", 0, IDOK, IDOK, L"Tweeter"},
      {L"左前高音扬声器左声道右边低音", VK_RETURN, 0, IDOK, L"左前高音扬声器左声道右边低音"},
      {L"", 0, IDOK, IDOK, L""},
      {L"Sub", 0, IDCANCEL, IDCANCEL, L""},
      {L"Sub", VK_ESCAPE, 0, IDCANCEL, L""},
  };
  for (const EndCase& c : cases) {
    const Entry entry = EntryOf("Old");
    CSaveChannelName dlg(2, entry.data());
    const int result = RunModal(dlg, [&](HWND d) {
      if (*c.Typed != 0) platform::test::TypeText(c.Typed);
      platform::PumpPending();
      if (c.Key != 0) {
        platform::test::PressKey(c.Key);
      } else {
        ClickButton(d, c.ButtonId);
      }
    });
    EXPECT_EQ(result, c.Result) << ::testing::PrintToString(std::wstring(c.Typed));
    EXPECT_EQ(dlg.GetNewName(), c.NewName) << ::testing::PrintToString(std::wstring(c.Typed));
  }
}

// Pixels of a control's rectangle within its dialog's picture.
std::vector<COLORREF> ControlPixels(HWND dialog, int id) {
  const platform::test::WindowSnapshot shown(dialog);
  std::vector<COLORREF> out;
  if (shown.Empty()) return out;
  RECT r;
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  RECT d;
  ::GetWindowRect(dialog, &d);
  for (int y = r.top - d.top; y < r.bottom - d.top; ++y)
    for (int x = r.left - d.left; x < r.right - d.left; ++x) out.push_back(shown.At(x, y));
  return out;
}

TEST_F(ChannelNameDialog, LabelsAreGreyOnTheGroundWhileTheOldNameKeepsTheDefaultColours) {
  for (int dpi : {96, 192}) {
    ScreenDpiX = dpi;
    const Entry entry = EntryOf("Centre");
    CSaveChannelName dlg(4, entry.data());
    std::vector<COLORREF> label, oldName;
    RunModal(dlg, [&](HWND d) {
      ::UpdateWindow(d);
      platform::PumpPending();
      label = ControlPixels(d, kOldChannelNameLabelId);
      oldName = ControlPixels(d, kOldChannelNameEditId);
      EndNow(d);
    });
    ASSERT_FALSE(label.empty());
    const auto count = [](const std::vector<COLORREF>& p, COLORREF c) {
      return std::count(p.begin(), p.end(), c);
    };
    // Text drawn smoothed in look::kLabelGrey: grey pixels up to its value, none brighter.
    const auto grey = [](COLORREF c) {
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      return std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r >= 120 && r <= 160;
    };
    EXPECT_GT(std::count_if(label.begin(), label.end(), grey), 10) << dpi << " DPI: the label's text";
    EXPECT_EQ(std::count_if(label.begin(), label.end(), [](COLORREF c) { return GetGValue(c) > 170; }), 0)
        << dpi << " DPI: nothing brighter than the text";
    EXPECT_EQ(count(label, GetSysColor(COLOR_BTNFACE)), 0) << dpi << " DPI: no ground of its own";
    const COLORREF editGround = GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(count(oldName, editGround), static_cast<long>(oldName.size() / 2))
        << dpi << " DPI: the read-only edit on the framework's ground";
    EXPECT_EQ(count(oldName, look::kLabelGrey), 0) << dpi << " DPI";
  }
  ScreenDpiX = 0;
}

using InputSourceDialog = PresetsTest;

TEST_F(InputSourceDialog, OffersTheSixSourcesInCodeOrderInBothLanguagesAndSelectsTheIndex) {
  const std::pair<LANGID, std::array<const wchar_t*, 6>> languages[] = {
      {1033, {L"High Level", L"AUX", L"Bluetooth", L"Analog BT/AUX2", L"Optical", L"AUX1&AUX2"}},
      {2052, {L"高电平", L"AUX", L"蓝牙", L"模拟蓝牙/外部输入2", L"光纤", L"外部输入1_2"}},
  };
  for (const auto& [language, names] : languages) {
    SetThreadUILanguage(language);
    CInputAudioSource dlg(3);
    std::vector<std::wstring> items;
    int selected = -2;
    RunModal(dlg, [&](HWND d) {
      HWND combo = ::GetDlgItem(d, kSourceDialogComboId);
      const int n = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
      }
      selected = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
      EndNow(d);
    });
    EXPECT_EQ(items, std::vector<std::wstring>(names.begin(), names.end())) << language;
    EXPECT_EQ(selected, 3) << language;
  }
}

// The prompt's text wrapped in its font, and the label's size.
SIZE PromptNeeds(HWND prompt) {
  RECT box;
  ::GetClientRect(prompt, &box);
  RECT text{0, 0, box.right, 0};
  HDC dc = ::GetDC(prompt);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(prompt, WM_GETFONT, 0, 0)));
  const CString promptText = platform::test::WindowText(prompt);
  ::DrawTextW(dc, promptText.GetString(), promptText.GetLength(), &text, DT_CALCRECT | DT_WORDBREAK);
  ::SelectObject(dc, old);
  ::ReleaseDC(prompt, dc);
  return SIZE{text.right, text.bottom};
}

TEST_F(InputSourceDialog, IsSkinnedLikeTheRenameDialogAndItsPromptFitsAtClassesZeroAndFourInBothLanguages) {
  for (const LANGID language : {LANGID{1033}, LANGID{2052}}) {
    for (const int dpi : {96, 192}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI in " + std::to_string(language));
      ScreenDpiX = dpi;
      platform::SetDpiSetting(dpi);
      SetThreadUILanguage(language);
      CInputAudioSource dlg(0);
      RECT window{}, client{};
      std::vector<COLORREF> prompt, ok, combo;
      SIZE needs{}, room{};
      RunModal(dlg, [&](HWND d) {
        ::UpdateWindow(d);
        platform::PumpPending();
        ::GetWindowRect(d, &window);
        ::GetClientRect(d, &client);
        prompt = ControlPixels(d, kSourceDialogPromptId);
        ok = ControlPixels(d, IDOK);
        combo = ControlPixels(d, kSourceDialogComboId);
        HWND label = ::GetDlgItem(d, kSourceDialogPromptId);
        needs = PromptNeeds(label);
        RECT r;
        ::GetClientRect(label, &r);
        room = SIZE{r.right, r.bottom};
        EndNow(d);
      });
      EXPECT_EQ(window.right - window.left, client.right) << "no title bar or border";
      EXPECT_EQ(window.bottom - window.top, client.bottom) << "no title bar or border";
      const auto grey = [](COLORREF c) {
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        return std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r >= 120 && r <= 160;
      };
      ASSERT_FALSE(prompt.empty());
      EXPECT_GT(std::count_if(prompt.begin(), prompt.end(), grey), 10) << "the prompt in the label grey";
      EXPECT_EQ(std::count_if(prompt.begin(), prompt.end(), [](COLORREF c) { return GetGValue(c) > 170; }), 0)
          << "nothing brighter than the prompt's text";
      // The framework's look is light grey and white; the skin's grounds are dark.
      const auto dark = [](COLORREF c) {
        return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
      };
      const std::pair<const char*, const std::vector<COLORREF>*> controls[] = {
          {"prompt", &prompt}, {"OK", &ok}, {"sources", &combo}};
      for (const auto& [name, pixels] : controls)
        EXPECT_GT(std::count_if(pixels->begin(), pixels->end(), dark), static_cast<long>(pixels->size() / 2))
            << name << " on a dark ground";
      EXPECT_LE(needs.cx, room.cx) << "the prompt's lines fit its label";
      EXPECT_LE(needs.cy, room.cy) << "the prompt's lines fit its label";
    }
  }
  platform::SetDpiSetting(0);
  ScreenDpiX = 0;
}

struct SourceCase {
  int Index;  // the index the dialog opens with
  int Downs;  // Down keys in the combo box
  int ButtonId;
  int Result;
  int SourceIndex;
  int Selected;  // the box's selection when it opened
};

TEST_F(InputSourceDialog, TheChoiceComesBackAfterOkAndAnIndexWithoutAnItemStaysUnchosen) {
  const SourceCase cases[] = {
      {0, 3, IDOK, IDOK, 3, 0},          // High Level down to Analog BT/AUX2
      {4, 1, IDOK, IDOK, 5, 4},          // Optical down to AUX1&AUX2
      {8, 0, IDOK, IDOK, 8, -1},         // USB has no item: nothing shown, the same index back
      {1, 2, IDCANCEL, IDCANCEL, 3, 1},  // the caller reads nothing after Cancel
  };
  for (const SourceCase& c : cases) {
    CInputAudioSource dlg(c.Index);
    int selected = -2;
    const int result = RunModal(dlg, [&](HWND d) {
      HWND combo = ::GetDlgItem(d, kSourceDialogComboId);
      selected = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
      ::SetFocus(combo);
      for (int i = 0; i < c.Downs; ++i) platform::test::PressKey(VK_DOWN);
      platform::PumpPending();
      ClickButton(d, c.ButtonId);
    });
    EXPECT_EQ(result, c.Result) << "index " << c.Index;
    EXPECT_EQ(dlg.GetSourceIndex(), c.SourceIndex) << "index " << c.Index;
    EXPECT_EQ(selected, c.Selected) << "index " << c.Index;
  }
}

}  // namespace
}  // namespace presets_test
