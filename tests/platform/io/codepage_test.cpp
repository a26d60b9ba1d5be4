/*
 * Checks the conversions between wide text and code-page bytes, mostly through CP_ACP, which
 * stands for code page 936 (GBK) unless a test changes it. ToField and FromField model a 20-byte
 * name field that may be completely full and so lack a terminator. The remaining tests pin return
 * counts, error codes, replacement characters and UTF-16LE coding. The ANSI code page is shared by
 * the whole process, so the one test that changes it has to put it back.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// Converts into a zero-filled 20-byte field the way device names are stored.
std::array<char, 20> ToField(const std::wstring& name, int* result) {
  // Zero-filling matters: a short name leaves zeros behind it, and a failed conversion still
  // leaves readable bytes.
  std::array<char, 20> field{};
  *result = WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, field.data(), static_cast<int>(field.size()),
                                nullptr, nullptr);
  return field;
}

// Reads a 20-byte field whole, even without a terminator, as the dialogs do.
std::wstring FromField(const std::array<char, 20>& field) {
  // The extra 21st byte stays zero, so the -1 length below finds an end even when all 20 bytes are
  // text.
  char buffer[21] = {};
  std::memcpy(buffer, field.data(), field.size());
  wchar_t wide[32] = {};
  MultiByteToWideChar(CP_ACP, 0, buffer, -1, wide, 32);
  return wide;
}

}  // namespace

TEST(CodePages, AnsiIsGbkByDefault) {
  EXPECT_EQ(GetACP(), 936u);
}

TEST(CodePages, ChineseNamesRoundTripThroughTwentyByteFields) {
  struct Case {
    std::wstring Name;
    int Bytes;        // bytes of the GBK form, without the terminator
    bool Terminated;  // a zero follows inside the field
  };
  // Chinese characters take two bytes and ASCII one: three characters, a blank and "Sub" make 6 +
  // 1 + 3 = 10. Ten characters fill all 20 bytes, leaving no room for the terminator.
  const Case cases[] = {
      {L"前置左", 6, true},
      {L"低音炮 Sub", 10, true},
      {L"九个汉字的预设名称", 18, true},
      {L"十个汉字的预设名称啊", 20, false},
      {L"Preset 1", 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    int result = 0;
    std::array<char, 20> field = ToField(c.Name, &result);
    if (c.Terminated) {
      EXPECT_EQ(result, c.Bytes + 1);
      EXPECT_EQ(field[c.Bytes], '\0');
    } else {
      // The call reports failure because the terminator did not fit, yet the 20 text bytes are in
      // the field and FromField below recovers the whole name.
      EXPECT_EQ(result, 0);
      EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }
    EXPECT_EQ(FromField(field), c.Name);
  }
}

TEST(CodePages, KnownGbkBytes) {
  char bytes[8] = {};
  // Two double-byte characters plus the terminator give 5.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, L"提示", -1, bytes, sizeof(bytes), nullptr, nullptr), 5);
  EXPECT_EQ(std::string(bytes), std::string("\xCC\xE1\xCA\xBE"));
}

TEST(CodePages, TruncationKeepsWholeDoubleByteCharacters) {
  // 'a' and ten Chinese characters need 21 bytes: the tenth character does not fit
  // and no half of it is written.
  std::array<char, 20> field{};
  int result =
      WideCharToMultiByte(CP_ACP, 0, L"a十个汉字的预设名称啊", -1, field.data(), 20, nullptr, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // One byte for 'a' and nine pairs fill indexes 0 to 18, so the last byte keeps its initial zero.
  EXPECT_EQ(field[19], '\0');
  EXPECT_EQ(FromField(field), L"a十个汉字的预设名称");
}

TEST(CodePages, SizeQueryCountsTheTerminator) {
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"静音", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"静音", -1, nullptr, 0, nullptr, nullptr), 7);
  // An explicit length of 4 covers no terminator, so only the two characters are counted.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xBE\xB2\xD2\xF4", 4, nullptr, 0), 2);
}

TEST(CodePages, UnmappableCharactersUseTheDefaultCharacter) {
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  // U+0E01 has no GBK form. With length 3 no terminator is written or counted.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\u0e01b", 3, bytes, sizeof(bytes), nullptr, &usedDefault), 3);
  EXPECT_EQ(std::string(bytes, 3), "a?b");
  EXPECT_EQ(usedDefault, TRUE);
}

TEST(CodePages, InvalidBytesBecomeReplacementOrFail) {
  const char truncated[] = "A\xC4";  // a lead byte with no trail byte
  wchar_t wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, truncated, 2, wide, 8), 2);
  EXPECT_EQ(wide[0], L'A');
  EXPECT_EQ(wide[1], wchar_t{0xFFFD});
  // The same bytes that gave U+FFFD above fail once strict checking is requested.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, truncated, 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePages, BadArgumentsFailCleanly) {
  char bytes[4];
  wchar_t wide[4];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, -1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"x", -2, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"x", 1, nullptr, 4, nullptr, nullptr), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "x", 1, wide, -1), 0);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "x", 1, wide, 4), 0);
  // Reflects the last call only, the one with the unknown code page 12345.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePages, AnsiCodePageIsASetting) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  char bytes[4] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00e9", 1, bytes, 4, nullptr, nullptr), 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xE9);
  // A rejected code page leaves the current one, 1252, in force.
  EXPECT_FALSE(platform::SetAnsiCodePage(4242));
  EXPECT_EQ(GetACP(), 1252u);
  // Tests that run later in this process rely on 936.
  ASSERT_TRUE(platform::SetAnsiCodePage(936));
}

TEST(CodePages, Utf16LeRoundTripsWithSurrogatePairs) {
  std::wstring text = L"Gain -3.5 dB 增益 \U0001F3B5";
  std::string bytes = platform::EncodeUtf16Le(text);
  // Here wchar_t holds a full code point: 17 elements become 18 two-byte units, 36 bytes, with no
  // terminator or byte order mark.
  EXPECT_EQ(bytes.size(), (text.size() + 1) * 2);  // one character needs a surrogate pair
  EXPECT_EQ(bytes.substr(0, 4), std::string("G\0a\0", 4));
  EXPECT_EQ(platform::DecodeUtf16Le(bytes), text);
}

TEST(CodePages, Utf16LeDecodingReplacesBrokenUnits) {
  // The unit 0xD800 lacks its low half and becomes U+FFFD, while the 'A' after it survives. The
  // explicit length keeps the embedded zeros.
  EXPECT_EQ(platform::DecodeUtf16Le(std::string("\x00\xD8"
                                                "A\x00",
                                                4)),
            L"\uFFFDA");
  // An odd trailing byte cannot form a unit and also becomes U+FFFD.
  EXPECT_EQ(platform::DecodeUtf16Le(std::string("A\x00"
                                                "B",
                                                3)),
            L"A\uFFFD");
}
