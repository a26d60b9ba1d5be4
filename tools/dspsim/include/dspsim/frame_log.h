// The simulator's log: one timestamped line per frame in or out, per protocol error and per fault.
#pragma once

#include <cstdio>
#include <mutex>
#include <span>
#include <string>

namespace dspsim {

class FrameLog {
 public:
  // Lines go to the stream, which the log does not own; a null stream logs nothing.
  explicit FrameLog(std::FILE* stream = nullptr) : Stream(stream) {}

  void SetStream(std::FILE* stream);
  // "<time> <link> <what> <hex bytes> [note]", for example "... tcp in 5A 02 01 8A 8B".
  void Frame(std::string_view link, std::string_view what, std::span<const uint8_t> bytes,
             std::string_view note = {});
  void Note(std::string_view link, std::string_view text);

 private:
  void Write(const std::string& line);

  std::mutex Mutex;
  std::FILE* Stream;
};

// "2026-01-31T12:00:00.123Z": the wall-clock time in UTC with milliseconds.
std::string UtcTimestamp();
// "5A 02 01 8A 8B".
std::string HexBytes(std::span<const uint8_t> bytes);

}  // namespace dspsim
