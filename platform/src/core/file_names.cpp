/*
 * Converts file names between the byte strings of a path and wide text without losing bytes that
 * are not well-formed UTF-8. Decoding turns each such byte into one character in 0xDC80..0xDCFF,
 * and encoding turns those characters back into single bytes.
 */
#include "platform/file_names.h"

#include "platform/cstring.h"

#include <cstdint>

namespace platform {
namespace {

// The characters that stand for the bytes 0x80..0xFF outside well-formed UTF-8.
constexpr std::uint32_t kEscapeBase = 0xDC00;
constexpr std::uint32_t kFirstEscape = kEscapeBase + 0x80;
constexpr std::uint32_t kLastEscape = kEscapeBase + 0xFF;

}  // namespace

std::string FileNameBytes(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t wc : text) {
    const auto c = static_cast<std::uint32_t>(wc);
    if (c >= kFirstEscape && c <= kLastEscape)
      bytes += static_cast<char>(c - kEscapeBase);
    else
      AppendUtf8(bytes, c);
  }
  return bytes;
}

std::wstring FileNameText(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) {
      // The byte 0xFF gives 0xDC00 + 0xFF = 0xDCFF. Without the cast to unsigned char, a signed
      // char would add -1 and give 0xDBFF, which FileNameBytes does not take for an escape.
      text += static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    text += FromUtf8(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return text;
}

std::filesystem::path PathOfText(std::wstring_view text) {
  return std::filesystem::path(FileNameBytes(text));
}

std::wstring TextOfPath(const std::filesystem::path& path) {
  return FileNameText(path.native());
}

}  // namespace platform
