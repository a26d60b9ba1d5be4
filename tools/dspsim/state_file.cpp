/*
 * Stores the settings as one run of bytes: a magic text, then fixed-size fields without names or
 * lengths. Saving, loading and the size check all walk the fields through ForEachField, so they
 * cannot disagree about the layout. Loading fills a copy and hands it over only after the size and
 * the magic have matched.
 */
#include "dspsim/state_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace dspsim {

namespace {

constexpr std::string_view kMagic = "VELTRA-DSPSIM-STATE-1";

// The settings in file order; every field is a fixed number of bytes.
template <typename Visit>
void ForEachField(DeviceState& state, Visit&& visit) {
  // The order of these calls is the file format. A field added here changes the size, so older
  // files are refused, but two swapped fields of equal size would load into each other's place
  // unnoticed.
  visit(std::span<uint8_t>(state.Image));
  visit(std::span<uint8_t>(state.Block));
  for (PresetSlot& slot : state.Presets) {
    visit(std::span<uint8_t>(slot.Image));
    visit(std::span<uint8_t>(slot.Block));
    visit(std::span<uint8_t>(slot.Name));
  }
  for (Name& name : state.ChannelNames) visit(std::span<uint8_t>(name));
  visit(std::span<uint8_t>(&state.InputSource, 1));
  visit(std::span<uint8_t>(&state.Flags, 1));
  visit(std::span<uint8_t>(&state.CurrentMode, 1));
  visit(std::span<uint8_t>(&state.SavedMode, 1));
}

// Reads errno, so it has to be called before anything else that may change it, such as close or
// unlink.
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool SaveStateFile(const std::string& path, const DeviceState& state, std::string& error) {
  // ForEachField hands out writable spans, so a const state has to be copied first.
  DeviceState copy = state;
  // Sized before the first byte goes in: GCC 12 at -O3 takes appending to a vector made from the
  // short magic for a write past its end.
  size_t size = kMagic.size();
  ForEachField(copy, [&](std::span<uint8_t> field) { size += field.size(); });
  std::vector<uint8_t> bytes;
  bytes.reserve(size);
  bytes.insert(bytes.end(), kMagic.begin(), kMagic.end());
  ForEachField(copy,
               [&](std::span<uint8_t> field) { bytes.insert(bytes.end(), field.begin(), field.end()); });

  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("cannot create", temp);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes; the loop goes on behind them, and a signal merely
    // repeats the call.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Synced before the rename, so that the final name does not come to point at data that has not
  // reached the disk.
  const bool complete = written == bytes.size() && ::fsync(fd) == 0;
  if (!complete) error = SystemError("cannot write", temp);
  ::close(fd);
  if (!complete) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = SystemError("cannot replace", path);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool LoadStateFile(const std::string& path, DeviceState& state, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = SystemError("cannot open", path);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);

  // Starts from the present state, so what the file does not hold, such as the device ID, is kept.
  DeviceState loaded = state;
  size_t expected = kMagic.size();
  ForEachField(loaded, [&](std::span<uint8_t> field) { expected += field.size(); });
  // The size is compared first, which also keeps the magic comparison within a short or empty
  // file.
  if (bytes.size() != expected || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    error = path + " is not a simulator state file";
    return false;
  }
  size_t offset = kMagic.size();
  ForEachField(loaded, [&](std::span<uint8_t> field) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), field.size(), field.begin());
    offset += field.size();
  });
  state = loaded;
  return true;
}

}  // namespace dspsim
