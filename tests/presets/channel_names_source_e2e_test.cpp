// The input source and the channel names from the main window to the simulated device over TCP
// on 127.0.0.1, in English and Chinese: a source chosen in the main window's combo box or in the
// source dialog reaches the device and the source label; an output renamed by a double click on
// its select button, typing and Enter reaches the device and the button's caption, a name longer
// than its 20 bytes cut before the first character that does not fit whole; Cancel sends nothing.
#include "app/main_window_faces.h"
#include "main_window_steps.h"
#include "model/model.h"
#include "protocol/commands.h"
#include "resources/resource_ids.h"
#include "test_support/test_seams.h"

#include <string>
#include <vector>

namespace main_window_test {
namespace {

// The device over TCP and the main window pointed at it, run by steps.
class WithDevice : public MainWindowSteps {
 protected:
  void Run(LANGID language, std::vector<Step> steps) { RunSteps(language, std::move(steps)); }
  static POINT Middle(HWND window) {
    const RECT r = platform::test::WindowRect(window);
    return POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  }
};

struct Rename {
  int Output;
  const wchar_t* Typed;
  UINT EndKey;         // VK_RETURN: OK; VK_ESCAPE: cancelled
  std::string Stored;  // the entry's bytes in the ANSI code page (936), zero-filled
  const wchar_t* Caption;
};

class ChannelNames : public WithDevice {
 protected:
  // A double click on the output's select button, the name typed into the dialog, the end key;
  // then, after OK, the wait for the device to hold the name.
  void RenameAll(LANGID language, const std::vector<Rename>& renames) {
    std::vector<Step> steps;
    for (const Rename& r : renames) {
      steps.push_back([this, r] {
        platform::test::DoubleClickWindow(Control(ChannelSelectIds[r.Output]),
                                          Middle(Control(ChannelSelectIds[r.Output])));
        return true;
      });
      steps.push_back([this, r] {
        if (DialogAbove() == nullptr) return false;
        if (*r.Typed != 0) platform::test::TypeText(r.Typed);
        platform::test::PressKey(r.EndKey);
        return true;
      });
      steps.push_back([this, r] {
        if (DialogAbove() != nullptr) return false;
        if (r.EndKey == VK_RETURN && Sim->State().ChannelNames[r.Output] != EntryOf(r.Stored)) return false;
        Captions.push_back(ChannelButtonName(r.Output));
        Selected.push_back(Model.CurrentChannel);
        return true;
      });
    }
    Run(language, std::move(steps));
    ASSERT_EQ(Captions.size(), renames.size());
    for (std::size_t i = 0; i < renames.size(); ++i) {
      const Rename& r = renames[i];
      const std::string what =
          "CH" + std::to_string(r.Output + 1) + " " + ::testing::PrintToString(std::wstring(r.Typed));
      EXPECT_EQ(Final.ChannelNames[r.Output], EntryOf(r.Stored)) << what;
      const auto model = Model.ChannelNames[r.Output].Get();
      NameEntry modelBytes{};
      std::copy(model.begin(), model.end(), modelBytes.begin());
      EXPECT_EQ(modelBytes, EntryOf(r.Stored)) << what;
      EXPECT_EQ(Captions[i], r.Caption) << what;
      EXPECT_EQ(Selected[i], r.Output) << what << ": the double click selected it";
    }
  }

  std::vector<CString> Captions;
  std::vector<int> Selected;
};

TEST_F(ChannelNames, RenamedOutputsReachTheDeviceAndTheirButtonsInEnglish) {
  Initial.ChannelNames[3] = EntryOf("Rear");
  Initial.ChannelNames[6] = EntryOf("Old");
  RenameAll(1033,
            {
                // 21 characters: the first 20, no terminating zero, drawn whole.
                {1, L"Front left tweeter AB", VK_RETURN, "Front left tweeter A", L"Front left tweeter A"},
                {7, L"Sub", VK_RETURN, "Sub", L"Sub"},
                // Cancelled: the device and the button keep the name read from the device,
                // also once the rename after it has arrived.
                {3, L"Never", VK_ESCAPE, "Rear", L"Rear"},
                // Empty: 20 zero bytes, and the button shows the output's label.
                {6, L"", VK_RETURN, "", L"CH7"},
            });
}

TEST_F(ChannelNames, RenamedOutputsReachTheDeviceAndTheirButtonsInChinese) {
  RenameAll(2052, {
                      {11, L"左前高音", VK_RETURN, "\xD7\xF3\xC7\xB0\xB8\xDF\xD2\xF4", L"左前高音"},
                      // 21 bytes: the tenth double-byte character does not fit whole and stays out.
                      {2, L"A高音高音高音高音高音", VK_RETURN,
                       "A\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF",
                       L"A高音高音高音高音高"},
                      // Eleven characters of two bytes: ten fill the entry without a zero.
                      {4, L"高音高音高音高音高音高", VK_RETURN,
                       "\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4\xB8\xDF\xD2\xF4",
                       L"高音高音高音高音高音"},
                  });
}

using InputSource = WithDevice;

TEST_F(InputSource, TheMainWindowsComboAndTheSourceDialogSendTheSourceAndTheLabelShowsItInBothLanguages) {
  struct Expect {
    LANGID Language;
    const wchar_t* OpticalLabel;
    const wchar_t* AnalogLabel;
  };
  for (const Expect& e : {Expect{1033, L"SRC:Optical", L"SRC:Analog BT/AUX2"},
                          Expect{2052, L"音源:光纤", L"音源:模拟蓝牙/外部输入2"}}) {
    CString opticalLabel, analogLabel, comboAfterDialog;
    int dialogSelection = -2;
    bool clickPosted = false;
    std::vector<Step> steps = {
        [&] {
          // The combo's choice as the box reports it: item 3 (Optical).
          ::SendMessageW(Control(kSourceComboId), CB_SETCURSEL, 3, 0);
          Dlg->SendMessage(WM_COMMAND, MAKEWPARAM(kSourceComboId, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(Control(kSourceComboId)));
          return true;
        },
        [&] {
          if (Sim->State().InputSource != 5) return false;
          opticalLabel = platform::test::WindowText(Control(kSourceLabelId));
          return opticalLabel == e.OpticalLabel;
        },
        [&] {
          HWND dialog = DialogAbove();
          if (dialog == nullptr) {
            // The hidden source button, as it would report its click; the dialog runs in this
            // post. It opens at the model's source, which the device's answers set too.
            if (!clickPosted && Model.InputSource.load() == 5) {
              Dlg->PostMessage(WM_COMMAND, MAKEWPARAM(kSourceButtonId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(Control(kSourceButtonId)));
              clickPosted = true;
            }
            return false;
          }
          HWND combo = ::GetDlgItem(dialog, kSourceDialogComboId);
          if (combo == nullptr) return false;
          dialogSelection = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
          ::SetFocus(combo);
          if (dialogSelection != 4) {
            // An answer the device sent before the choice reached it gave the model the old
            // source again just as the dialog opened; the next answer brings Optical back.
            platform::test::PressKey(VK_ESCAPE);
            clickPosted = false;
            return false;
          }
          platform::test::PressKey(VK_UP);  // Optical up to Analog BT/AUX2, which the combo lacks
          platform::test::PressKey(VK_RETURN);
          return true;
        },
        [&] {
          if (DialogAbove() != nullptr || Sim->State().InputSource != 4) return false;
          analogLabel = platform::test::WindowText(Control(kSourceLabelId));
          comboAfterDialog = platform::test::WindowText(Control(kSourceComboId));
          return analogLabel == e.AnalogLabel;
        },
    };
    Run(e.Language, std::move(steps));
    EXPECT_EQ(opticalLabel, e.OpticalLabel);
    EXPECT_EQ(dialogSelection, 4) << "the dialog opens at Optical";
    EXPECT_EQ(analogLabel, e.AnalogLabel);
    EXPECT_EQ(Final.InputSource, 4);
    EXPECT_EQ(Model.InputSource.load(), 4);
    ResetLinkToLoadState();
  }
}

}  // namespace
}  // namespace main_window_test
