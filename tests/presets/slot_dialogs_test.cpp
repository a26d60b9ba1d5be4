// The two device preset slot dialogs as the load and the save open them: each opens on the
// current slot with that slot's stored name (a slot the combo does not offer selects nothing and
// shows no name); Cancel changes nothing and sends nothing; an empty name saves 20 zero bytes and
// sends them.
#include "link/device_commands.h"
#include "link/link_state.h"
#include "link/reply_dispatch.h"
#include "model/model.h"
#include "platform/modal.h"
#include "presets/device_presets.h"
#include "presets_fixture.h"
#include "resources/resource_ids.h"
#include "test_support/control_readers.h"
#include "test_support/test_seams.h"
#include "ui/window_messages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace presets_test {
namespace {

constexpr BYTE kSetModeName = 0x12;
constexpr BYTE kReadImage = 0x0F;

// The array starts zeroed and takes at most its own size from the text, so a short name ends in
// zero bytes and compares equal byte for byte with a stored one, and a long one can't overrun it.
DeviceName NameOf(const std::string& text) {
  DeviceName name{};
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

// What a slot dialog shows when it opens.
struct Opened {
  // No case expects -2, whereas -1 stands for a combo with nothing selected, so a dialog that
  // never opened can't pass for one that selected nothing.
  int Selected = -2;
  std::wstring Name;
};

// A modal call doesn't return until its dialog closes, so a test arms its answer with Answer
// first. The observer then notices the dialog entering its modal state and posts a task that fills
// Seen and runs the answer, which has to close the dialog or the test hangs.
class SlotDialogs : public PresetsTest {
 protected:
  void SetUp() override {
    PresetsTest::SetUp();
    // A device is there, identified on the USB link.
    UsbConnected = 1;
    DeviceIdentified = 1;
    // Started only so that UploadTimerRunning can tell afterwards whether the dialog code stopped
    // it.
    Main.SetTimer(TIMER_DIFF_SYNC, 100, nullptr);
    for (int slot = 0; slot < kModeCount; ++slot)
      Model.ModeNames[slot].Set(NameOf("Slot " + std::to_string(slot)));
    Observer = platform::AddModalObserver([this](HWND window, bool entering) {
      if (!entering || window == Main.GetSafeHwnd() || !Act) return;
      // Taken out and cleared before use, so one answer serves one dialog; a moved-from
      // std::function isn't guaranteed to be empty, hence the explicit nullptr.
      auto act = std::move(Act);
      Act = nullptr;
      platform::test::PostToUiThread([this, window, act] {
        Seen.Selected = platform::test::ComboSelection(platform::test::FindChild(window, kSlotComboId));
        Seen.Name = std::wstring(platform::test::WindowText(platform::test::FindChild(window, kNameEditId)));
        act(window);
      });
    });
  }
  void TearDown() override {
    // The observer's lambda holds this fixture's pointer, so it must be gone before the fixture
    // is.
    platform::RemoveModalObserver(Observer);
    Main.KillTimer(TIMER_DIFF_SYNC);
    PresetsTest::TearDown();
  }
  // The next slot dialog is answered with `act` once it is open; what it showed is in Seen.
  void Answer(std::function<void(HWND)> act) { Act = std::move(act); }
  // KillTimer succeeds only if the timer exists, so asking also stops it: a second call in the
  // same test returns false.
  bool UploadTimerRunning() { return Main.KillTimer(TIMER_DIFF_SYNC) != FALSE; }

  static void Press(HWND dialog, int id) {
    platform::test::ClickWindow(platform::test::FindChild(dialog, id), POINT{4, 4});
  }
  // CB_SETCURSEL doesn't notify the parent, so the CBN_SELCHANGE that a user's choice would cause
  // is sent by hand.
  static void Choose(HWND dialog, int slot) {
    HWND combo = platform::test::FindChild(dialog, kSlotComboId);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(slot), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSlotComboId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
  }

  Opened Seen;

 private:
  std::function<void(HWND)> Act;
  int Observer = 0;
};

TEST_F(SlotDialogs, EachOpensOnTheCurrentSlotWithItsStoredName) {
  struct Case {
    const char* What;
    int CurMode;
    int Selected;
    const wchar_t* Name;
  };
  const Case cases[] = {
      {"slot 0", 0, 0, L"Slot 0"},
      {"slot 5", 5, 5, L"Slot 5"},
      {"slot 7, which the combo does not offer", 7, -1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Model.CurMode = c.CurMode;
    Answer([](HWND d) { Press(d, IDCANCEL); });
    EXPECT_FALSE(LoadDeviceMode(Main));
    EXPECT_EQ(Seen.Selected, c.Selected) << "the load dialog";
    EXPECT_EQ(Seen.Name, c.Name) << "the load dialog";
    // Without this reset the load dialog's readings would satisfy the save checks even if the save
    // dialog never opened.
    Seen = {};
    Answer([](HWND d) { Press(d, IDCANCEL); });
    SaveToDsp(Main);
    EXPECT_EQ(Seen.Selected, c.Selected) << "the save dialog";
    EXPECT_EQ(Seen.Name, c.Name) << "the save dialog";
    Seen = {};
  }
}

TEST_F(SlotDialogs, CancelInEitherDialogChangesNothingAndSendsNothing) {
  Model.CurMode = 2;
  // Drops payloads queued so far, so that the later check sees only what the dialogs cause.
  TakeUsbPayloads();
  // Another slot chosen and a name typed, then Cancel.
  Answer([](HWND d) {
    Choose(d, 4);
    Press(d, IDCANCEL);
  });
  EXPECT_FALSE(LoadDeviceMode(Main));
  Answer([](HWND d) {
    Choose(d, 4);
    ::SetWindowTextW(platform::test::FindChild(d, kNameEditId), L"Other");
    Press(d, IDCANCEL);
  });
  SaveToDsp(Main);
  EXPECT_EQ(Model.CurMode.load(), 2);
  for (int slot = 0; slot < kModeCount; ++slot)
    EXPECT_EQ(Model.ModeNames[slot].Get(), NameOf("Slot " + std::to_string(slot))) << slot;
  EXPECT_EQ(SaveModeRequest.load(), 0);
  EXPECT_TRUE(TakeUsbPayloads().empty());
  EXPECT_TRUE(UploadTimerRunning()) << "the upload goes on";
}

TEST_F(SlotDialogs, OkInTheLoadDialogStopsTheUploadAndAsksForTheChosenSlot) {
  Model.CurMode = 2;
  TakeUsbPayloads();
  Answer([](HWND d) {
    Choose(d, 6);
    Press(d, IDOK);
  });
  EXPECT_TRUE(LoadDeviceMode(Main));
  EXPECT_EQ(Model.CurMode.load(), 6);
  const auto payloads = TakeUsbPayloads();
  ASSERT_EQ(payloads.size(), 1u);
  // Command, 0x4B and the slot number, here the chosen 6 and not the 2 that was current.
  EXPECT_EQ(payloads[0], (std::vector<BYTE>{kReadImage, 0x4B, 6}));
  EXPECT_FALSE(UploadTimerRunning());
}

TEST_F(SlotDialogs, AnEmptyNameStoresAndSendsTwentyZeroBytes) {
  Model.CurMode = 1;
  TakeUsbPayloads();
  Answer([](HWND d) {
    Choose(d, 4);
    ::SetWindowTextW(platform::test::FindChild(d, kNameEditId), L"");
    Press(d, IDOK);
  });
  SaveToDsp(Main);
  EXPECT_EQ(Model.CurMode.load(), 4);
  EXPECT_EQ(Model.ModeNames[4].Get(), DeviceName{});
  // The neighbours on both sides of slot 4 keep their names, which catches a write to the wrong
  // index.
  EXPECT_EQ(Model.ModeNames[3].Get(), NameOf("Slot 3"));
  EXPECT_EQ(Model.ModeNames[5].Get(), NameOf("Slot 5"));
  std::vector<BYTE> expected = {kSetModeName, 4};
  // Two header bytes and 20 name bytes make 22; resize supplies the zeros.
  expected.resize(22, 0);
  EXPECT_EQ(TakeUsbPayloads(), (std::vector<std::vector<BYTE>>{expected}));
  EXPECT_NE(SaveModeRequest.load(), 0) << "the next upload tick stores the preset";
}

}  // namespace
}  // namespace presets_test
