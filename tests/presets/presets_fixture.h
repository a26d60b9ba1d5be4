// Shared set-up of the presets tests: the test thread as the UI thread with a main window,
// a virtual clock that jumps to the next timer whenever the loop is idle, a clean link, and
// test replies that record every message box and answer the file dialog as a person would.
#pragma once

#include "link/link_rings.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/thread_language.h"
#include "platform/wnd.h"
#include "test_support/ui_test_replies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace presets_test {

// A main window whose timer ticks and close requests the test sees.
class MainWindow : public CWnd {
 public:
  std::function<void(UINT_PTR)> OnTick;
  int CloseRequests = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};

// A message box the program showed.
struct ShownBox {
  std::wstring Text;
  std::wstring Caption;
  UINT Type = 0;
  HWND Owner = nullptr;
  LANGID Language = 0;
};

class PresetsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The file dialog answers OK with this path, or Cancel when it is empty.
  void AnswerFileDialog(const std::filesystem::path& path);
  // Writes a file of the temp folder; its full path.
  std::filesystem::path WriteFile(const std::wstring& name, const std::vector<BYTE>& bytes) const;
  // The payloads queued for the USB link, oldest first; the ring is emptied.
  static std::vector<std::vector<BYTE>> TakeUsbPayloads();
  // The text of a string of the table in English.
  static std::wstring Text(UINT id);

  platform::VirtualClock Clock{1000};
  MainWindow Main;
  std::vector<ShownBox> Boxes;
  std::vector<platform::test::FileDialogRequest> FileDialogs;
  std::optional<std::filesystem::path> FileAnswer;
  std::filesystem::path Folder;
};

// An image of n bytes whose last byte is the 8-bit sum of the others.
std::vector<BYTE> ValidImage(std::size_t n);

// The bytes of a file; empty when there is none.
std::string FileBytes(const std::filesystem::path& path);

}  // namespace presets_test
