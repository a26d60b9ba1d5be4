/*
 * Builds the C source texts in memory; writing them to disk is the caller's part. Both arrays go
 * through ArraySource and differ in their names and length, while the name initializer is built
 * separately and widened to UTF-16LE at the end.
 */
#include "presets/param_source.h"

#include "platform/codepage.h"

#include <cstdio>

namespace {

constexpr std::size_t kBytesPerRow = 10;

void AppendHex(std::string& text, unsigned byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", byte & 0xFFu);
  text += hex;
}

std::string ArraySource(const char* sizeMacro, const char* arrayName, std::span<const BYTE> bytes) {
  char head[160];
  // With the longer macro name and a four-digit size the head takes about 100 characters; a longer
  // name must still fit the 160, as snprintf cuts off the rest.
  std::snprintf(head, sizeof head, "//#define %s                 %i\r\nconst unsigned char %s[%s] =\r\n{\r\n",
                sizeMacro, static_cast<int>(bytes.size()), arrayName, sizeMacro);
  std::string text = head;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    AppendHex(text, bytes[i]);
    const bool last = i + 1 == bytes.size();
    if (!last) text += ", ";
    // 25 bytes give rows of 10, 10 and 5. A full row ends with ", " before its line end, and a
    // last byte that also fills its row, as the 20th of 20, still gets one line end.
    if (last || (i + 1) % kBytesPerRow == 0) text += "\r\n";
  }
  text += "};\r\n";
  return text;
}

}  // namespace

std::string ParamImageSource(std::span<const BYTE, kParamImageSize> image) {
  return ArraySource("EQ_USER_PARA_NUM", "EqUser", image);
}

std::string SystemBlockSource(std::span<const BYTE, kSystemBlockSize> block) {
  return ArraySource("SAVE_PARA_2_END", "EqUser2", block);
}

std::string NameSource(const DeviceName& name) {
  std::string text = "{";
  for (std::size_t i = 0; i < name.size(); ++i) {
    // char may be signed: without the cast 0xB5 would widen to 0xFFFFFFB5.
    AppendHex(text, static_cast<unsigned char>(name[i]));
    text += i + 1 < name.size() ? ", " : "}";
  }
  // Widening unit by unit is correct because the text is pure ASCII. Twenty bytes make 120
  // characters, so 240 bytes in the file.
  std::wstring wide(text.begin(), text.end());
  return platform::EncodeUtf16Le(wide);
}
