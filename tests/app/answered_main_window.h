// The main window of an action test against a simulated device, with the message boxes and open
// and save dialogs it opens answered in place of a person, and the files such an action reads.
#pragma once

#include "main_window_fixture.h"
#include "platform/cstring.h"
#include "test_support/ui_test_replies.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace main_window_test {

// The scripted main window as the program's main window (dialogs ask it to run their actions),
// its link pointed at the device, with the modal windows above it counted.
class AppMainWindow : public ScriptedMainWindow {
 public:
  explicit AppMainWindow(const LinkSettings& settings) { UseLinkSettings(settings); }

  WindowsAbove Above{*this};

 private:
  const AsMainWindow AsMain{*this};
};

// While it lives, every message box is answered with Answer and kept in the order it opened.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK) : Answer(answer) {
    platform::test::SetMessageBoxReply(
        [this](const platform::test::MessageBoxRequest& box) -> std::optional<int> {
          Requests.push_back(box);
          return Answer;
        });
  }
  ~MessageBoxRecorder() { platform::test::SetMessageBoxReply({}); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<CString> Texts() const {
    std::vector<CString> texts;
    for (const auto& box : Requests) texts.push_back(box.Text);
    return texts;
  }

  int Answer;
  std::vector<platform::test::MessageBoxRequest> Requests;
};

// While it lives, every open and save dialog picks the file at the path (no path: is cancelled)
// and is kept in the order it opened.
class FileDialogPicker {
 public:
  explicit FileDialogPicker(std::filesystem::path path = {}) : Path(std::move(path)) {
    platform::test::SetFileDialogReply([this](const platform::test::FileDialogRequest& r)
                                           -> std::optional<platform::test::FileDialogAnswer> {
      Requests.push_back(r);
      if (Path.empty()) return platform::test::FileDialogAnswer{};
      return platform::test::FileDialogAnswer{IDOK, CString(Path.wstring().c_str()), 1};
    });
  }
  ~FileDialogPicker() { platform::test::SetFileDialogReply({}); }
  FileDialogPicker(const FileDialogPicker&) = delete;
  FileDialogPicker& operator=(const FileDialogPicker&) = delete;

  std::filesystem::path Path;
  std::vector<platform::test::FileDialogRequest> Requests;
};

// A folder of this test process's own, made if missing.
inline std::filesystem::path TempFolder(const std::string& name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("veltra-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::create_directories(folder);
  return folder;
}

// A firmware image of n bytes that passes the sum check (its last byte is the sum of the others),
// written to the path.
inline std::vector<std::uint8_t> WriteFirmwareImage(const std::filesystem::path& path, std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    sum += bytes[i];
  }
  bytes[n - 1] = static_cast<std::uint8_t>(sum);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return bytes;
}

}  // namespace main_window_test
