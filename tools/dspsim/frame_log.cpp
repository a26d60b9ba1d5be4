/*
 * Builds timestamped text lines and writes them to one replaceable stream. Frame and Note assemble
 * the whole line first and hand it to Write, which holds the mutex only for the output, so lines
 * from several threads do not mix.
 */
#include "dspsim/frame_log.h"

#include <chrono>
#include <ctime>

namespace dspsim {

std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Comes from the same clock reading as the seconds, so the two agree; 7 ms prints as ".007".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

std::string HexBytes(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (uint8_t byte : bytes) {
    if (!text.empty()) text.push_back(' ');
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

// Write keeps this mutex until its flush is done, so once this returns no line is still going to
// the old stream.
void FrameLog::SetStream(std::FILE* stream) {
  std::lock_guard lock(Mutex);
  Stream = stream;
}

void FrameLog::Frame(std::string_view link, std::string_view what, std::span<const uint8_t> bytes,
                     std::string_view note) {
  std::string line =
      UtcTimestamp() + " " + std::string(link) + " " + std::string(what) + " " + HexBytes(bytes);
  if (!note.empty()) line += " (" + std::string(note) + ")";
  Write(line);
}

void FrameLog::Note(std::string_view link, std::string_view text) {
  Write(UtcTimestamp() + " " + std::string(link) + " " + std::string(text));
}

void FrameLog::Write(const std::string& line) {
  std::lock_guard lock(Mutex);
  if (Stream == nullptr) return;
  std::fprintf(Stream, "%s\n", line.c_str());
  // Flushed per line, so a crash does not lose lines still in the stdio buffer.
  std::fflush(Stream);
}

}  // namespace dspsim
