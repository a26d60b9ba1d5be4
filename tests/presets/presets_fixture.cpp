/*
 * Brings the program's global state to a known start before a test and takes it down afterwards,
 * and supplies helpers for files, images and USB payloads. SetUp installs the clock and the UI
 * thread before it creates the main window, then hooks message boxes and file dialogs with lambdas
 * that record into the fixture's members. Those lambdas capture the fixture, so TearDown clears
 * them first, then destroys windows and pumps what is left, and only after that takes away the
 * main window and the clock.
 */
#include "presets_fixture.h"
#include "presets/alert_box.h"
#include "presets/firmware_import.h"

#include "link/link_reset.h"
#include "platform/modal.h"
#include "platform/ui_controls.h"
#include "test_support/test_seams.h"
#include "ui/program_globals.h"

#include <fstream>
#include <iterator>
#include <random>

namespace presets_test {

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
ON_WM_TIMER()
ON_WM_CLOSE()
END_MESSAGE_MAP()

void MainWindow::OnTimer(UINT_PTR id) {
  if (OnTick) OnTick(id);
}

void MainWindow::OnClose() {
  ++CloseRequests;
}

void PresetsTest::SetUp() {
  platform::SetClock(&Clock);
  Clock.SetAutoAdvance(true);
  platform::test::SetUiThread();
  platform::RegisterStandardControls();
  ResetLinkToLoadState();
  SetThreadUILanguage(1033);
  UiLanguageId = 1033;
  AlertCaption = L"Alert";
  FirmwarePath.Empty();
  ASSERT_TRUE(Main.CreateEx(0, L"PresetsTestMain", L"main", WS_POPUP | WS_VISIBLE, RECT{100, 100, 900, 700},
                            nullptr, 0));
  platform::SetMainWnd(&Main);

  platform::test::SetMessageBoxReply([this](const platform::test::MessageBoxRequest& box) {
    Boxes.push_back({std::wstring(box.Text), std::wstring(box.Caption), box.Type, box.Owner, box.Language});
    return std::optional<int>(IDOK);
  });
  platform::test::SetFileDialogReply([this](const platform::test::FileDialogRequest& request) {
    FileDialogs.push_back(request);
    platform::test::FileDialogAnswer answer;
    if (FileAnswer) {
      answer.Result = IDOK;
      answer.Path = FileAnswer->wstring().c_str();
    }
    return std::optional<platform::test::FileDialogAnswer>(answer);
  });

  std::random_device random;
  // The random number in the name keeps the folders of test runs on one machine apart, so that
  // TearDown can remove the whole tree.
  Folder = std::filesystem::temp_directory_path() / ("veltra-presets-" + std::to_string(random()));
  std::filesystem::create_directories(Folder);
}

void PresetsTest::TearDown() {
  platform::test::SetMessageBoxReply({});
  platform::test::SetFileDialogReply({});
  for (HWND h : platform::test::TopLevelWindows()) DestroyWindow(h);
  platform::PumpPending();
  platform::SetMainWnd(nullptr);
  platform::SetClock(nullptr);
  FirmwarePath.Empty();
  ResetLinkToLoadState();
  std::filesystem::remove_all(Folder);
}

void PresetsTest::AnswerFileDialog(const std::filesystem::path& path) {
  if (path.empty()) {
    FileAnswer.reset();
  } else {
    FileAnswer = path;
  }
}

std::filesystem::path PresetsTest::WriteFile(const std::wstring& name, const std::vector<BYTE>& bytes) const {
  const std::filesystem::path path = Folder / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::vector<BYTE>> PresetsTest::TakeUsbPayloads() {
  std::vector<std::vector<BYTE>> payloads;
  while (const auto* slot = UsbOutRing.ReadSlot()) {
    // The payload is a view into the slot, so its bytes are copied before Release gives the slot
    // back to the ring.
    const auto payload = UsbReportPayload(std::span<const BYTE, kUsbReportSize>(slot->Bytes));
    payloads.emplace_back(payload.begin(), payload.end());
    UsbOutRing.Release();
  }
  return payloads;
}

std::wstring PresetsTest::Text(UINT id) {
  CString text;
  text.LoadString(id);
  return std::wstring(text);
}

std::vector<BYTE> ValidImage(std::size_t n) {
  std::vector<BYTE> image(n);
  BYTE sum = 0;
  // Writing the bound as i + 1 < n keeps n = 0 from wrapping around. ValidImage(4) gives 3, 10, 17
  // and the sum 30; ValidImage(1) gives a single 0. Sums above 255 wrap.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    image[i] = static_cast<BYTE>(i * 7 + 3);
    sum = static_cast<BYTE>(sum + image[i]);
  }
  if (n > 0) image[n - 1] = sum;
  return image;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace presets_test
